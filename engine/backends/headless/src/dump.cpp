/*
 * Writes the scene graph as text, one JSON object a line. append_dump looks for the screen's
 * layer, writes the screen line and hands the scene to append_node, which writes a node's line and
 * then calls itself for the children. Strings go straight to the output string, while the rest of
 * a node's line, from its x on, gathers in a fields buffer first. The scene is only read and the
 * output only appended to.
 */
#include <engine/headless/dump.h>
#include <engine/headless/json.h>

#include <engine/director.h>
#include <engine/menu.h>
#include <engine/particles.h>
#include <engine/progress_bar.h>
#include <engine/scene.h>
#include <engine/sprite.h>

#include <charconv>
#include <cstring>
#include <string>

namespace engine::headless {

namespace {

// The casts rest on kind() naming the node's real class, so a new kind that shows a picture needs
// its own case. The view points into the texture's name and holds only while that texture lives.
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
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

// The numbers and flags of a node's line, written into a buffer of a size no line can pass and
// added to the dump at once.
class fields {
public:
    void text(std::string_view s) {
        // Room is not checked here, so all that is put in before add_to must fit buf_ together;
        // count in the longest form of a new field.
        std::memcpy(p_, s.data(), s.size());
        p_ += s.size();
    }
    void number(float v) { p_ = write_json_number(p_, v); }
    void whole(long long v) { p_ = std::to_chars(p_, p_ + 24, v).ptr; }
    void flag(bool v) { text(v ? "true" : "false"); }
    void add_to(std::string& out) const { out.append(buf_, static_cast<std::size_t>(p_ - buf_)); }

private:
    // 22 numbers of at most max_number_length characters and their keys fit with room to spare.
    char buf_[2048];
    char* p_ = buf_;
};

// Parents come before their children, and siblings in the order children() holds them. Depth grows
// by one a level: the scene is 0, a layer in it 1, a sprite in that layer 2.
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
    // The kind is tested first because the cast is valid only for a sprite; other kinds report
    // false.
    const bool flip = n.kind() == node_kind::sprite && static_cast<const sprite&>(n).flip_x();
    const rect box = n.bounding_box();
    fields f;
    f.text(", \"x\": ");
    f.number(n.position().x);
    f.text(", \"y\": ");
    f.number(n.position().y);
    f.text(", \"anchor_x\": ");
    f.number(n.anchor().x);
    f.text(", \"anchor_y\": ");
    f.number(n.anchor().y);
    f.text(", \"width\": ");
    f.number(n.content_size().width);
    f.text(", \"height\": ");
    f.number(n.content_size().height);
    f.text(", \"scale_x\": ");
    f.number(n.scale_x());
    f.text(", \"scale_y\": ");
    f.number(n.scale_y());
    f.text(", \"rotation\": ");
    f.number(n.rotation());
    f.text(", \"opacity\": ");
    f.whole(n.opacity());
    f.text(", \"visible\": ");
    f.flag(n.visible());
    f.text(", \"z\": ");
    f.whole(n.z_order());
    f.text(", \"flip_x\": ");
    f.flag(flip);
    f.text(", \"box\": [");
    f.number(box.origin.x);
    f.text(", ");
    f.number(box.origin.y);
    f.text(", ");
    f.number(box.extent.width);
    f.text(", ");
    f.number(box.extent.height);
    f.text("]");
    if (n.kind() == node_kind::menu_item) {
        f.text(", \"enabled\": ");
        f.flag(static_cast<const menu_item&>(n).enabled());
    }
    if (n.kind() == node_kind::progress) {
        f.text(", \"percentage\": ");
        f.number(static_cast<const progress_bar&>(n).percentage());
    }
    f.text(", \"actions\": ");
    f.whole(static_cast<long long>(n.number_of_running_actions()));
    f.text("}\n");
    // Must come before the loop, or the children's lines would land inside this one.
    f.add_to(out);
    for (const auto& child : n.children()) {
        append_node(out, *child, depth + 1);
    }
}

void append_object(std::string& out, const named_values& values) {
    out += "{";
    bool first = true;
    for (const auto& [name, value] : values) {
        // The comma goes before each pair but the first, so no values give {} and two give {"a":
        // 1, "b": 2}.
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
        // Only the scene's direct children are searched, and the first layer wins.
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
    // Without a scene or a layer in it the line is still written, with an empty name and state.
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
