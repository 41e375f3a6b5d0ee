#include <engine/headless/dump.h>
#include <engine/headless/json.h>

#include <engine/director.h>
#include <engine/menu.h>
#include <engine/particles.h>
#include <engine/progress_bar.h>
#include <engine/scene.h>
#include <engine/sprite.h>

#include <charconv>
#include <type_traits>
#include <string>

namespace engine::headless {

namespace {

std::string_view image_of(const node& n) {
    const texture* t = nullptr;
    switch (n.kind()) {
        case node_kind::sprite: t = static_cast<const sprite&>(n).get_texture(); break;
        case node_kind::menu_item: t = static_cast<const menu_item&>(n).normal_texture(); break;
        case node_kind::progress: t = static_cast<const progress_bar&>(n).shown_sprite().get_texture(); break;
        default: break;
    }
    return t != nullptr ? std::string_view(t->name) : std::string_view();
}

void append_int(std::string& out, long long value) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

void append_bool(std::string& out, bool value) { out += value ? "true" : "false"; }

// `, "key": ` then the number.
template <class T>
void field(std::string& out, std::string_view key, T value) {
    out += ", \"";
    out += key;
    out += "\": ";
    if constexpr (std::is_floating_point_v<T>) {
        append_json_number(out, value);
    } else {
        append_int(out, value);
    }
}

void append_node(std::string& out, const node& n, int depth) {
    out += "{\"depth\": ";
    append_int(out, depth);
    out += ", \"name\": ";
    append_json_string(out, n.name());
    out += ", \"kind\": ";
    append_json_string(out, kind_name(n.kind()));
    if (n.kind() == node_kind::particles) {
        out += ", \"file\": ";
        append_json_string(out, static_cast<const particle_system&>(n).file());
    } else {
        out += ", \"image\": ";
        append_json_string(out, image_of(n));
    }
    const bool flip = n.kind() == node_kind::sprite && static_cast<const sprite&>(n).flip_x();
    field(out, "x", n.position().x);
    field(out, "y", n.position().y);
    field(out, "anchor_x", n.anchor().x);
    field(out, "anchor_y", n.anchor().y);
    field(out, "width", n.content_size().width);
    field(out, "height", n.content_size().height);
    field(out, "scale_x", n.scale_x());
    field(out, "scale_y", n.scale_y());
    field(out, "rotation", n.rotation());
    field(out, "opacity", static_cast<long long>(n.opacity()));
    out += ", \"visible\": ";
    append_bool(out, n.visible());
    field(out, "z", static_cast<long long>(n.z_order()));
    out += ", \"flip_x\": ";
    append_bool(out, flip);
    const rect box = n.bounding_box();
    out += ", \"box\": [";
    append_json_number(out, box.origin.x);
    out += ", ";
    append_json_number(out, box.origin.y);
    out += ", ";
    append_json_number(out, box.extent.width);
    out += ", ";
    append_json_number(out, box.extent.height);
    out += "]";
    if (n.kind() == node_kind::menu_item) {
        out += ", \"enabled\": ";
        append_bool(out, static_cast<const menu_item&>(n).enabled());
    }
    if (n.kind() == node_kind::progress) {
        field(out, "percentage", static_cast<const progress_bar&>(n).percentage());
    }
    field(out, "actions", static_cast<long long>(n.number_of_running_actions()));
    out += "}\n";
    for (const auto& child : n.children()) {
        append_node(out, *child, depth + 1);
    }
}

void append_object(std::string& out, const named_values& values) {
    out += "{";
    bool first = true;
    for (const auto& [name, value] : values) {
        if (!first) {
            out += ", ";
        }
        first = false;
        append_json_string(out, name);
        out += ": ";
        append_int(out, value);
    }
    out += "}";
}

}  // namespace

void append_dump(std::string& out, double t, const director& dir, const named_values& globals) {
    const scene* s = dir.running_scene();
    const layer* screen = nullptr;
    if (s != nullptr) {
        for (const auto& child : s->children()) {
            if (child->kind() == node_kind::layer) {
                screen = static_cast<const layer*>(child.get());
                break;
            }
        }
    }
    out += "{\"t\": ";
    append_json_number(out, t);
    out += ", \"scene\": ";
    append_json_string(out, screen != nullptr ? screen->class_name() : "");
    out += ", \"state\": ";
    append_object(out, screen != nullptr ? screen->state() : named_values{});
    out += ", \"globals\": ";
    append_object(out, globals);
    out += "}\n";
    if (s != nullptr) {
        append_node(out, *s, 0);
    }
}

void write_dump(std::ostream& out, double t, const director& dir, const named_values& globals) {
    std::string text;
    append_dump(text, t, dir, globals);
    out << text;
}

}  // namespace engine::headless
