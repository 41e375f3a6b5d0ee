#include <engine/headless/dump.h>
#include <engine/headless/json.h>

#include <engine/director.h>
#include <engine/menu.h>
#include <engine/particles.h>
#include <engine/progress_bar.h>
#include <engine/scene.h>
#include <engine/sprite.h>

#include <string>

namespace engine::headless {

namespace {

std::string image_of(const node& n) {
    switch (n.kind()) {
        case node_kind::sprite: {
            const texture* t = static_cast<const sprite&>(n).get_texture();
            return t != nullptr ? t->name : "";
        }
        case node_kind::menu_item: {
            const texture* t = static_cast<const menu_item&>(n).normal_texture();
            return t != nullptr ? t->name : "";
        }
        case node_kind::progress: {
            const texture* t = static_cast<const progress_bar&>(n).shown_sprite().get_texture();
            return t != nullptr ? t->name : "";
        }
        default: return "";
    }
}

void write_node(std::ostream& out, const node& n, int depth) {
    const rect box = n.bounding_box();
    std::string line = "{\"depth\": " + std::to_string(depth) + ", \"name\": " + json_string(n.name()) +
                       ", \"kind\": " + json_string(kind_name(n.kind()));
    if (n.kind() == node_kind::particles) {
        line += ", \"file\": " + json_string(static_cast<const particle_system&>(n).file());
    } else {
        line += ", \"image\": " + json_string(image_of(n));
    }
    const bool flip = n.kind() == node_kind::sprite && static_cast<const sprite&>(n).flip_x();
    line += ", \"x\": " + json_number(n.position().x) + ", \"y\": " + json_number(n.position().y) +
            ", \"anchor_x\": " + json_number(n.anchor().x) + ", \"anchor_y\": " + json_number(n.anchor().y) +
            ", \"width\": " + json_number(n.content_size().width) +
            ", \"height\": " + json_number(n.content_size().height) + ", \"scale_x\": " + json_number(n.scale_x()) +
            ", \"scale_y\": " + json_number(n.scale_y()) + ", \"rotation\": " + json_number(n.rotation()) +
            ", \"opacity\": " + std::to_string(n.opacity()) + ", \"visible\": " + (n.visible() ? "true" : "false") +
            ", \"z\": " + std::to_string(n.z_order()) + ", \"flip_x\": " + (flip ? "true" : "false") + ", \"box\": [" +
            json_number(box.origin.x) + ", " + json_number(box.origin.y) + ", " + json_number(box.extent.width) + ", " +
            json_number(box.extent.height) + "]";
    if (n.kind() == node_kind::menu_item) {
        line += std::string(", \"enabled\": ") + (static_cast<const menu_item&>(n).enabled() ? "true" : "false");
    }
    if (n.kind() == node_kind::progress) {
        line += ", \"percentage\": " + json_number(static_cast<const progress_bar&>(n).percentage());
    }
    line += ", \"actions\": " + std::to_string(n.number_of_running_actions()) + "}";
    out << line << '\n';
    for (const auto& child : n.children()) {
        write_node(out, *child, depth + 1);
    }
}

std::string object_of(const named_values& values) {
    std::string text = "{";
    for (const auto& [name, value] : values) {
        if (text.size() > 1) {
            text += ", ";
        }
        text += json_string(name) + ": " + std::to_string(value);
    }
    return text + "}";
}

}  // namespace

void write_dump(std::ostream& out, double t, const director& dir, const named_values& globals) {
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
    out << "{\"t\": " << json_number(t) << ", \"scene\": " << json_string(screen != nullptr ? screen->class_name() : "")
        << ", \"state\": " << object_of(screen != nullptr ? screen->state() : named_values{})
        << ", \"globals\": " << object_of(globals) << "}\n";
    if (s != nullptr) {
        write_node(out, *s, 0);
    }
}

}  // namespace engine::headless
