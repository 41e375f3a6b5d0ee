#include <engine/contract/dump.h>
#include <engine/contract/json.h>

#include <engine/director.h>
#include <engine/menu.h>
#include <engine/particles.h>
#include <engine/progress_bar.h>
#include <engine/scene.h>
#include <engine/sprite.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <vector>
#include <cstring>
#include <string>

namespace engine::contract {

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

// One node's line, written into a buffer of a size no line's numbers and flags can pass and added
// to the dump at once; a string goes into the buffer when it is short and plain ASCII, and through
// the dump's own escaping otherwise.
class fields {
public:
    explicit fields(std::string& out) : out_(out) {}

    void text(std::string_view s) {
        if (!s.empty()) {  // an empty view may have no data at all
            std::memcpy(p_, s.data(), s.size());
            p_ += s.size();
        }
    }
    void number(float v) { p_ = write_json_number(p_, v); }
    void whole(long long v) { p_ = std::to_chars(p_, p_ + 24, v).ptr; }
    void flag(bool v) { text(v ? "true" : "false"); }
    void string(std::string_view s) {
        const bool plain = s.size() <= max_plain_string && std::all_of(s.begin(), s.end(), [](char ch) {
                               const auto c = static_cast<unsigned char>(ch);
                               return c >= 0x20 && c < 0x7F && ch != '"' && ch != '\\';
                           });
        if (plain) {
            *p_++ = '"';
            text(s);
            *p_++ = '"';
            return;
        }
        flush();
        append_json_string(out_, s);
    }
    void flush() {
        out_.append(buf_, static_cast<std::size_t>(p_ - buf_));
        p_ = buf_;
    }

private:
    // Strings up to this long go into the buffer.
    static constexpr std::size_t max_plain_string = 256;
    // 22 numbers of at most max_number_length characters, their keys and three plain strings fit
    // with room to spare.
    char buf_[4096];
    char* p_ = buf_;
    std::string& out_;
};

void write_node_line(std::string& out, const node& n, int depth) {
    fields f(out);
    f.text("{\"depth\": ");
    f.whole(depth);
    f.text(", \"name\": ");
    f.string(n.name());
    f.text(", \"kind\": ");
    f.string(kind_name(n.kind()));
    if (n.kind() == node_kind::particles) {
        f.text(", \"file\": ");
        f.string(static_cast<const particle_system&>(n).file());
    } else {
        f.text(", \"image\": ");
        f.string(image_of(n));
    }
    const bool flip = n.kind() == node_kind::sprite && static_cast<const sprite&>(n).flip_x();
    const rect box = n.bounding_box();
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
    f.flush();
}

// Everything a node's line is made of (its box follows from the transform's parts).
struct line_values {
    int depth = 0;
    node_kind kind = node_kind::node;
    std::string name;
    std::string image;  // or the particle description's file
    point position;
    point anchor;
    engine::size content;
    float scale_x = 0;
    float scale_y = 0;
    float rotation = 0;
    int opacity = 0;
    int z = 0;
    int actions = 0;
    float percentage = 0;
    bool visible = false;
    bool flip = false;
    bool enabled = false;

    // Whether `n` at `depth` shows these values; the float fields compare by their bits, so -0 and
    // 0 (or two NaNs) never pass for each other.
    bool same_as(const node& n, int depth) const;
    void take(const node& n, int depth);
};

std::string_view file_or_image(const node& n) {
    return n.kind() == node_kind::particles ? std::string_view(static_cast<const particle_system&>(n).file())
                                            : image_of(n);
}

// The float's bits (std::bit_cast is missing from the web toolchain).
std::uint32_t bits_of(float v) {
    std::uint32_t out = 0;
    static_assert(sizeof out == sizeof v);
    std::memcpy(&out, &v, sizeof out);
    return out;
}

bool same_bits(float a, float b) { return bits_of(a) == bits_of(b); }

bool line_values::same_as(const node& n, int at_depth) const {
    const node_kind k = n.kind();
    return depth == at_depth && kind == k && same_bits(position.x, n.position().x) &&
           same_bits(position.y, n.position().y) && same_bits(anchor.x, n.anchor().x) &&
           same_bits(anchor.y, n.anchor().y) && same_bits(content.width, n.content_size().width) &&
           same_bits(content.height, n.content_size().height) && same_bits(scale_x, n.scale_x()) &&
           same_bits(scale_y, n.scale_y()) && same_bits(rotation, n.rotation()) && opacity == n.opacity() &&
           z == n.z_order() && actions == n.number_of_running_actions() && visible == n.visible() &&
           flip == (k == node_kind::sprite && static_cast<const sprite&>(n).flip_x()) &&
           enabled == (k == node_kind::menu_item && static_cast<const menu_item&>(n).enabled()) &&
           same_bits(percentage, k == node_kind::progress ? static_cast<const progress_bar&>(n).percentage() : 0.0F) &&
           name == n.name() && image == file_or_image(n);
}

void line_values::take(const node& n, int at_depth) {
    const node_kind k = n.kind();
    depth = at_depth;
    kind = k;
    name = n.name();
    image = file_or_image(n);
    position = n.position();
    anchor = n.anchor();
    content = n.content_size();
    scale_x = n.scale_x();
    scale_y = n.scale_y();
    rotation = n.rotation();
    opacity = n.opacity();
    z = n.z_order();
    actions = n.number_of_running_actions();
    visible = n.visible();
    flip = k == node_kind::sprite && static_cast<const sprite&>(n).flip_x();
    enabled = k == node_kind::menu_item && static_cast<const menu_item&>(n).enabled();
    percentage = k == node_kind::progress ? static_cast<const progress_bar&>(n).percentage() : 0.0F;
}

// A node's last line and what it was made of.
struct remembered_line {
    const node* who = nullptr;
    line_values values;
    std::string text;
};

// The lines of the last dump in its order, and those of the dump being written, as places in a pool
// of lines whose text keeps its room from dump to dump. A scene changes little from one dump to the
// next, so the node a line is for is first looked for where the last dump had it; one looked for in
// vain (a node made since, or moved) gets its line written afresh, and the lines passed over are
// let go (their nodes are gone, or come later and are written afresh).
struct line_memo {
    std::vector<remembered_line> pool;
    std::vector<std::uint32_t> unused;  // places in `pool` that no dump shows
    std::vector<std::uint32_t> last;
    std::vector<std::uint32_t> next;
    std::size_t cursor = 0;  // in `last`: where the next node is looked for

    // How far past the cursor a node is looked for: as many nodes as may have gone since.
    static constexpr std::size_t look_ahead = 16;

    // The line to write `n`'s in, remembered or new; good until the next call.
    remembered_line& line_for(const node& n) {
        const std::size_t end = std::min(last.size(), cursor + look_ahead);
        for (std::size_t i = cursor; i < end; ++i) {
            if (pool[last[i]].who == &n) {
                let_go(cursor, i);
                cursor = i + 1;
                next.push_back(last[i]);
                return pool[last[i]];
            }
        }
        std::uint32_t at = 0;
        if (unused.empty()) {
            at = static_cast<std::uint32_t>(pool.size());
            pool.emplace_back();
        } else {
            at = unused.back();
            unused.pop_back();
            pool[at].who = nullptr;
        }
        next.push_back(at);
        return pool[at];
    }
    void let_go(std::size_t from, std::size_t to) {
        unused.insert(unused.end(), last.begin() + static_cast<std::ptrdiff_t>(from),
                      last.begin() + static_cast<std::ptrdiff_t>(to));
    }
    // Before a dump. One cut short (by a failed allocation) leaves nothing to trust: all is forgotten.
    void begin() {
        if (!next.empty()) {
            *this = {};
        }
        cursor = 0;
    }
    // After it: its lines are the last ones.
    void finish() {
        let_go(cursor, last.size());
        std::swap(last, next);
        next.clear();
        cursor = 0;
    }
};

void append_node(std::string& out, const node& n, int depth, line_memo* memo) {
    if (memo == nullptr) {
        write_node_line(out, n, depth);
    } else {
        remembered_line& line = memo->line_for(n);
        if (line.who != &n || !line.values.same_as(n, depth)) {
            line.who = &n;
            line.values.take(n, depth);
            line.text.clear();
            write_node_line(line.text, n, depth);
        }
        out += line.text;
    }
    for (const auto& child : n.children()) {
        append_node(out, *child, depth + 1, memo);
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

// The screen's line after its time: its class, its state and the globals.
void append_screen(std::string& out, std::string_view class_name, const named_values& state,
                   const named_values& globals) {
    out += ", \"scene\": ";
    append_json_string(out, class_name);
    out += ", \"state\": ";
    append_object(out, state);
    out += ", \"globals\": ";
    append_object(out, globals);
    out += "}\n";
}

using kept_values = std::vector<std::pair<std::string, int>>;

bool same_values(const kept_values& kept, const named_values& now) {
    return std::equal(kept.begin(), kept.end(), now.begin(), now.end(),
                      [](const auto& k, const auto& n) { return k.second == n.second && k.first == n.first; });
}

void keep_values(kept_values& kept, const named_values& now) { kept.assign(now.begin(), now.end()); }

// The last screen line's part after the time, and what it was made of: a screen's state changes far
// less often than a dump is written.
struct screen_memo {
    bool known = false;
    std::string class_name;
    kept_values state;
    kept_values globals;
    std::string text;

    void append(std::string& out, std::string_view name, const named_values& now_state,
                const named_values& now_globals) {
        if (!known || class_name != name || !same_values(state, now_state) || !same_values(globals, now_globals)) {
            known = false;  // until the text is whole
            class_name = name;
            keep_values(state, now_state);
            keep_values(globals, now_globals);
            text.clear();
            append_screen(text, name, now_state, now_globals);
            known = true;
        }
        out += text;
    }
};

void append_dump_with(std::string& out, double t, const director& dir, const named_values& globals, line_memo* memo,
                      screen_memo* screen_line = nullptr) {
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
    const std::string_view class_name = screen != nullptr ? screen->class_name() : "";
    const named_values state = screen != nullptr ? screen->state() : named_values{};
    if (screen_line != nullptr) {
        screen_line->append(out, class_name, state, globals);
    } else {
        append_screen(out, class_name, state, globals);
    }
    if (s != nullptr) {
        append_node(out, *s, 0, memo);
    }
}

}  // namespace

void append_dump(std::string& out, double t, const director& dir, const named_values& globals) {
    append_dump_with(out, t, dir, globals, nullptr);
}

struct dump_writer::lines {
    line_memo memo;
    screen_memo screen;
};

dump_writer::dump_writer() : lines_(std::make_unique<lines>()) {}

dump_writer::~dump_writer() = default;

void dump_writer::append(std::string& out, double t, const director& dir, const named_values& globals) {
    lines_->memo.begin();
    append_dump_with(out, t, dir, globals, &lines_->memo, &lines_->screen);
    lines_->memo.finish();
}

void write_dump(std::ostream& out, double t, const director& dir, const named_values& globals) {
    std::string text;
    append_dump(text, t, dir, globals);
    out << text;
}

}  // namespace engine::contract
