/*
 * Judges a running game from outside: its trace text, its scene tree and the integers its screen
 * reports. watcher::check drives the work, feeding new trace text first, then looking at the
 * running layer, the node positions, the shared selections and the state rules, and returning the
 * first violation it meets. The state rules are data in a table that check_state filters by screen
 * class and check_row interprets. What carries over between calls is the trace checker's counters
 * and the previous state, which is compared only while the same screen object lives. The target
 * list and the scene digest walk the same tree separately and keep nothing.
 */
#include "invariants.h"

#include <engine/node.h>
#include <engine/particles.h>
#include <engine/scene.h>

#include "common/design_space.h"
#include "common/shared_selections.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

namespace salon::monkey {

namespace {

using enum rule;

// Members of the spa makeover: the panel page, the ten armed flags, the cucumber's three states,
// the eyes, and the two marks that are set once.
constexpr std::string_view makeover_armed =
    "soap_armed towel_armed shower_armed steam_armed bandage_armed hair_remover_armed pimple_remover_armed "
    "mask_armed green_shower_armed lotion_armed";

// Named once because both the range row and the exactly_one row use it. The two must list the same
// flags, since the count looks for the value 1 and relies on the range row to refuse something
// like 2.
constexpr std::string_view makeup_open = "eyeliner_open eyelash_open eye_shadow_open lips_open blush_open eyebrow_open";

// Shared by the range and at_most_one rows. The zero_iff_none row spells the same names out again
// behind panel_page, so a new category has to be added in both places.
constexpr std::string_view dressup_open = "dress_open hair_open necklace_open earring_open shoes_open hair_net_open";

constexpr std::string_view makeover = class_of(screen_id::makeover);
constexpr std::string_view makeup = class_of(screen_id::makeup);
constexpr std::string_view dressup = class_of(screen_id::dressup);

// Rows are tried from top to bottom and the first broken one is reported, so range rows stand
// before the group rules on the same members. Group rules count members equal to 1: towel_armed =
// 1 with cucumber_state = 2 passes at_most_one, while cucumber_state = 1 beside it breaks the
// rule.
constexpr state_row rows[] = {
    // The spa makeover: one tool in use at a time (the cucumber is in use while it is held, 1).
    {makeover, range, "panel_page", 1, 5},
    {makeover, range, makeover_armed, 0, 1},
    {makeover, range, "cucumber_state", 0, 2},
    {makeover, range, "eyes_covered", 1, 2},
    {makeover, range, "bubbles_rinsed bandage_applied", 0, 1},
    {makeover, at_most_one,
     "soap_armed towel_armed shower_armed steam_armed bandage_armed hair_remover_armed pimple_remover_armed "
     "mask_armed green_shower_armed lotion_armed cucumber_state"},
    {makeover, never_falls, "bubbles_rinsed bandage_applied"},

    // Makeup: one panel open, two pages of panel and bar, items 1 to 10, the tools' three states.
    {makeup, range, "bar_page panel_page", 1, 2},
    {makeup, range, makeup_open, 0, 1},
    {makeup, exactly_one, makeup_open},
    {makeup, range, "eyeliner_choice eyelash_choice eye_shadow_choice lips_choice blush_choice eyebrow_choice", 0, 10},
    {makeup, range, "eyeliner_chosen eyelash_chosen eye_shadow_chosen lips_chosen blush_chosen eyebrow_chosen", 0, 1},
    {makeup, never_falls, "eyeliner_chosen eyelash_chosen eye_shadow_chosen lips_chosen blush_chosen eyebrow_chosen"},
    {makeup, zero_iff_none, "eyeliner_choice eyeliner_chosen"},
    {makeup, zero_iff_none, "eyelash_choice eyelash_chosen"},
    {makeup, zero_iff_none, "eye_shadow_choice eye_shadow_chosen"},
    {makeup, zero_iff_none, "lips_choice lips_chosen"},
    {makeup, zero_iff_none, "blush_choice blush_chosen"},
    {makeup, zero_iff_none, "eyebrow_choice eyebrow_chosen"},
    {makeup, range, "lips_tool_state eye_shadow_tool_state eyelash_tool_state blush_tool_state eyebrow_tool_state", 0,
     2},

    // Dress-up: a paged category open on page 1 to 3, or page 0 with no flag (flowers, finale).
    {dressup, range, "panel_page", 0, 3},
    {dressup, range, dressup_open, 0, 1},
    {dressup, at_most_one, dressup_open},
    {dressup, zero_iff_none,
     "panel_page dress_open hair_open necklace_open earring_open shoes_open "
     "hair_net_open"},
};

// The pieces are views into `text`, so the text must outlive them; the tables qualify because they
// hold string literals. Repeated, leading or trailing spaces give no empty words, and an empty
// text gives an empty list.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t j = text.find(' ', i);
        const std::size_t end = j == std::string_view::npos ? text.size() : j;
        if (end > i) {
            out.push_back(text.substr(i, end - i));
        }
        // After the last word `end` is the text's size, so this steps past it and ends the loop.
        i = end + 1;
    }
    return out;
}

// Null means the screen does not report the member, which callers treat differently from a value
// of 0. The pointer aims into `values` and is good only while that vector is left unchanged.
const int* find(const state_values& values, std::string_view name) {
    for (const auto& [key, value] : values) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

// These words become part of a group violation's `check`, the text by which a replay recognises
// the same failure, so they must not vary with the values seen.
std::string rule_name(rule r) {
    switch (r) {
        case range: return "in range";
        case exactly_one: return "exactly one is 1";
        case at_most_one: return "at most one is 1";
        case zero_iff_none: return "0 exactly when none of the others is 1";
        case never_falls: return "never falls";
    }
    return "?";
}

// Every name must be present in `values`, because the lookup is dereferenced without a test.
// check_row calls this only after confirming that.
std::string show(const std::vector<std::string_view>& names, const state_values& values) {
    std::string out;
    for (const auto name : names) {
        if (!out.empty()) {
            out += ", ";
        }
        out += std::string(name) + " = " + std::to_string(*find(values, name));
    }
    return out;
}

// Two families of rule: range and never_falls judge members singly and name the one at fault,
// while the others judge the group as a whole and report all its values.
std::optional<violation> check_row(const state_row& row, const state_values& now, const state_values* before) {
    const auto names = words(row.members);
    const std::string key = std::string(row.screen) + ": " + std::string(row.members) + " " + rule_name(row.kind);
    if (row.kind == range || row.kind == never_falls) {
        // Member by member; a member the screen lacks is skipped.
        for (const auto name : names) {
            const int* v = find(now, name);
            if (v == nullptr) {
                continue;
            }
            // Both bounds are allowed. For panel_page in 1 to 5, a value of 5 passes and 6 gives
            // the check "panel_page in 1 to 5", after the screen's name, with the detail
            // "panel_page = 6".
            if (row.kind == range && (*v < row.low || *v > row.high)) {
                return violation{std::string(row.screen) + ": " + std::string(name) + " in " + std::to_string(row.low) +
                                     " to " + std::to_string(row.high),
                                 std::string(name) + " = " + std::to_string(*v)};
            }
            // Without an earlier state there is nothing to fall from, so a newly built screen may
            // start again at 0. Within one screen 0 to 1 passes and 1 to 0 is a violation.
            if (row.kind == never_falls && before != nullptr) {
                const int* was = find(*before, name);
                if (was != nullptr && *v < *was) {
                    return violation{
                        std::string(row.screen) + ": " + std::string(name) + " never falls",
                        std::string(name) + " went from " + std::to_string(*was) + " to " + std::to_string(*v)};
                }
            }
        }
        return std::nullopt;
    }
    // A rule over a group holds only once the screen reports every member of it.
    if (!std::all_of(names.begin(), names.end(), [&](std::string_view n) { return find(now, n) != nullptr; })) {
        return std::nullopt;
    }
    // Counts members equal to 1 from index `from` on; starting at 1 leaves out the first member,
    // which zero_iff_none treats separately. The dereference relies on the presence test above.
    const auto ones = [&](std::size_t from) {
        return std::count_if(names.begin() + static_cast<std::ptrdiff_t>(from), names.end(),
                             [&](std::string_view n) { return *find(now, n) == 1; });
    };
    bool holds = true;
    switch (row.kind) {
        case exactly_one: holds = ones(0) == 1; break;
        case at_most_one: holds = ones(0) <= 1; break;
        // Both sides must agree. With panel_page = 2 and dress_open = 1 both are false and the
        // rule holds; with panel_page = 0 and dress_open = 1 the left is true and the right false,
        // so it breaks. The empty test comes first because names[0] needs an element.
        case zero_iff_none: holds = names.empty() || ((*find(now, names[0]) == 0) == (ones(1) == 0)); break;
        default: break;
    }
    if (holds) {
        return std::nullopt;
    }
    return violation{key, show(names, now)};
}

// The documented trace events and their fields: name and kind (s string, b boolean, n number,
// i whole number), and ? after a field that may be left out.
struct trace_row {
    std::string_view ev;
    std::string_view fields;
};

// An event without a row here is a violation, so a new trace event needs one. Fields are matched
// in the order written, after `t` and `ev`.
constexpr trace_row trace_rows[] = {
    {"scene", "name:s"},
    {"music", "file:s loop:b"},
    {"music_pause", ""},
    {"music_resume", ""},
    {"music_stop", ""},
    {"music_volume", "value:n"},
    {"effects_volume", "value:n"},
    {"effect", "file:s loop:b"},
    {"effects_pause", ""},
    {"effects_resume", ""},
    {"effects_stop", ""},
    {"open_url", "text:s"},
    {"log", "text:s"},
    {"notify", "name:s"},
    {"animation", "running:b"},
    {"textures_reloaded", "count:i"},
    {"end", ""},
    {"warning", "text:s count:i?"},
};

// A whole number is told by its text, not its size: 3 passes as 'i' but 3.0 does not, because the
// parser keeps the point when it writes a fraction out again.
bool of_kind(const json_field& f, char kind) {
    switch (kind) {
        case 's': return f.kind == json_kind::string;
        case 'b': return f.kind == json_kind::boolean;
        case 'n': return f.kind == json_kind::number;
        case 'i': return f.kind == json_kind::number && f.value.find_first_of(".eE") == std::string::npos;
        default: return false;
    }
}

bool finite(float v) { return std::isfinite(v); }

// Walks depth first, a parent before its children, and stops at the first bad node. The check text
// is the same for all nodes; the path goes into the detail, so a replay that breaks the rule at
// another node still counts as the same failure.
std::optional<violation> check_nodes(const engine::node& n, const std::string& path) {
    const engine::point p = n.position();
    if (!finite(p.x) || !finite(p.y) || !finite(n.scale_x()) || !finite(n.scale_y()) || !finite(n.rotation())) {
        std::ostringstream detail;
        detail << path << " at (" << p.x << ", " << p.y << ") scale (" << n.scale_x() << ", " << n.scale_y()
               << ") rotation " << n.rotation();
        return violation{"every node stands at a finite place", detail.str()};
    }
    for (const auto& child : n.children()) {
        // Unnamed nodes appear in the path under their kind, so no step of it is left blank.
        const std::string name = child->name().empty() ? std::string(engine::kind_name(child->kind())) : child->name();
        if (auto v = check_nodes(*child, path + "/" + name)) {
            return v;
        }
    }
    return std::nullopt;
}

void collect_targets(const engine::node& n, std::vector<touch_target>& out) {
    for (const auto& child : n.children()) {
        if (!child->visible()) {
            // Skips the whole subtree, since the recursion below is not reached for a hidden
            // child.
            continue;
        }
        const engine::size s = child->content_size();
        // Layers and nodes without area are not targets themselves, but their children are still
        // searched. The same goes for a node whose box lies outside the design area, as a child
        // may stand inside it.
        if (s.width > 0 && s.height > 0 && child->kind() != engine::node_kind::layer) {
            const engine::rect box = child->node_to_world_transform().apply(engine::rect{{0, 0}, s});
            if (finite(box.origin.x) && finite(box.origin.y) && finite(box.extent.width) && finite(box.extent.height) &&
                box.intersects_rect(design_rect)) {
                out.push_back({child->name(), box, child->kind()});
            }
        }
        collect_targets(*child, out);
    }
}

// Mixes values byte by byte by xor and then multiply, so the result depends on the order in which
// they are added as well as on the values.
struct digest {
    std::uint64_t h = 1469598103934665603ULL;
    // Takes the low byte first by shifting, which makes the result independent of the machine's
    // byte order. Callers cast integers explicitly, because an int would fit this overload and the
    // float one equally well.
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h = (h ^ ((v >> (8 * i)) & 0xFFU)) * 1099511628211ULL;
        }
    }
    // Uses the bit pattern, so the smallest change in a float alters what is mixed in, and 0.0 and
    // -0.0 count as different.
    void add(float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        add(static_cast<std::uint64_t>(bits));
    }
};

// Hidden nodes are included, so movement under them also changes the digest. Two digests are
// comparable only because the walk adds the same quantities in the same order.
void digest_node(const engine::node& n, digest& d) {
    d.add(n.position().x);
    d.add(n.position().y);
    d.add(n.scale_x());
    d.add(n.scale_y());
    d.add(n.rotation());
    // Doubling leaves the lowest bit free for visibility: opacity 255 gives 511 when visible and
    // 510 when hidden.
    d.add(static_cast<std::uint64_t>(n.opacity()) * 2 + (n.visible() ? 1 : 0));
    d.add(static_cast<std::uint64_t>(n.number_of_running_actions()));
    if (n.kind() == engine::node_kind::particles) {
        d.add(static_cast<std::uint64_t>(static_cast<const engine::particle_system&>(n).particles().size()));
    }
    // The child count goes in before the children, so a node with two children mixes differently
    // from a node with one child that has a child of its own.
    d.add(static_cast<std::uint64_t>(n.children().size()));
    for (const auto& child : n.children()) {
        digest_node(*child, d);
    }
}

}  // namespace

// With no running scene the digest is its starting value. State values go in without their names,
// in the order the layer reports them.
std::uint64_t scene_digest(const engine::director& dir) {
    digest d;
    if (const engine::scene* s = dir.running_scene()) {
        digest_node(*s, d);
    }
    if (const engine::layer* l = running_layer(dir)) {
        for (const auto& [name, value] : l->state()) {
            d.add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)));
        }
    }
    return d.h;
}

std::span<const state_row> state_table() { return rows; }

std::optional<violation> check_state(std::string_view screen, const state_values& now, const state_values* before,
                                     std::span<const state_row> table) {
    for (const auto& row : table) {
        if (row.screen != screen) {
            continue;
        }
        if (auto v = check_row(row, now, before)) {
            return v;
        }
    }
    return std::nullopt;
}

// Text may arrive cut anywhere: the piece after the last newline stays in partial_ and is
// completed by a later call. After a violation the lines behind the faulty one also stay there and
// are checked on the next call.
std::optional<violation> trace_checker::feed(std::string_view text, double clock) {
    partial_.append(text);
    std::size_t start = 0;
    for (std::size_t nl = partial_.find('\n'); nl != std::string::npos; nl = partial_.find('\n', start)) {
        auto v = line(std::string_view(partial_).substr(start, nl - start), clock);
        // Moves past the line before its result is looked at, so that the erase below removes the
        // faulty line too and it is not judged twice.
        start = nl + 1;
        if (v) {
            partial_.erase(0, start);
            return v;
        }
    }
    partial_.erase(0, start);
    return std::nullopt;
}

// The tests build on one another: the field positions are read only once the line has parsed and
// begins with `t` and `ev`, and the event's effects are applied only once its fields fit.
std::optional<violation> trace_checker::line(std::string_view text, double clock) {
    ++lines_;
    const std::string at = "trace line " + std::to_string(lines_) + ": " + std::string(text.substr(0, 300));
    std::string why;
    const auto fields = parse_json_object(text, why);
    if (!fields) {
        return violation{"every trace line is one JSON object", at + " (" + why + ")"};
    }
    // The size test must come first, as it guards the two index reads.
    if (fields->size() < 2 || (*fields)[0].key != "t" || (*fields)[0].kind != json_kind::number ||
        (*fields)[1].key != "ev" || (*fields)[1].kind != json_kind::string) {
        return violation{"every trace line starts with t and ev", at};
    }
    if (ended_) {
        return violation{"nothing is traced after end", at};
    }
    double t = 0;
    const std::string& tv = (*fields)[0].value;
    std::from_chars(tv.data(), tv.data() + tv.size(), t);
    // Equal times are allowed, since several events can share a frame. With last_t_ 0.4 and clock
    // 0.5, a t of 0.4 or 0.5 passes and 0.39 or 0.6 does not; the small margin absorbs rounding in
    // the printed time.
    if (t < last_t_ || t > clock + 1e-9) {
        return violation{"trace time never goes back nor past the clock",
                         at + " (last t " + std::to_string(last_t_) + ", clock " + std::to_string(clock) + ")"};
    }
    last_t_ = t;
    const std::string& ev = (*fields)[1].value;
    const auto row =
        std::find_if(std::begin(trace_rows), std::end(trace_rows), [&](const trace_row& r) { return r.ev == ev; });
    if (row == std::end(trace_rows)) {
        return violation{"every trace event is a documented one", at};
    }
    // Starts behind `t` and `ev` and advances only on a match. A warning with text and count takes
    // k from 2 to 4; without count it stops at 3, which is then the line's size, so both fit. An
    // unexpected extra field leaves k short of the size.
    std::size_t k = 2;
    bool fits = true;
    for (std::string_view field_rule : words(row->fields)) {
        const bool optional = field_rule.ends_with('?');
        if (optional) {
            field_rule.remove_suffix(1);
        }
        // Cuts off the colon and the kind letter: "count:i?" has already lost its mark, and
        // "count:i" becomes "count".
        const std::string_view name = field_rule.substr(0, field_rule.size() - 2);
        if (k < fields->size() && (*fields)[k].key == name) {
            fits = fits && of_kind((*fields)[k], field_rule.back());
            ++k;
        } else if (!optional) {
            fits = false;
        }
    }
    fits = fits && k == fields->size();
    if (!fits) {
        return violation{"trace event " + ev + " has exactly its documented fields", at};
    }
    ended_ = ev == "end";
    // Values are text for all kinds, which is why a boolean is compared with "true" below. A
    // missing key gives an empty string.
    const auto field = [&](std::string_view key) -> std::string {
        for (const auto& f : *fields) {
            if (f.key == key) {
                return f.value;
            }
        }
        return {};
    };
    if (ev == "effect" && field("loop") == "true") {
        looping_ = field("file");
    } else if (ev == "effects_stop") {
        looping_.clear();
    } else if (ev == "open_url" && field("text") != "Chartboost_othergames") {
        ++ad_requests_;
    }
    if (ev == "scene") {
        ++scenes_;
        // The first scene event has no screen before it, so a loop already playing then is let
        // through.
        if (!looping_.empty() && scenes_ > 1) {
            return violation{"no looping effect outlives the screen that started it",
                             at + " (" + looping_ + " still loops)"};
        }
        if (ad_requests_ > 1) {
            return violation{"one screen is built for each scene change",
                             at + " (" + std::to_string(ad_requests_) + " advertisement requests before it)"};
        }
        ad_requests_ = 0;
    }
    return std::nullopt;
}

// No put area is set up, so single characters arrive here one at a time. An end-of-file argument
// stores nothing and still returns a value that means success.
trace_tap::int_type trace_tap::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        text_.push_back(traits_type::to_char_type(c));
    }
    return traits_type::not_eof(c);
}

// Takes the whole run at once and reports all of it as written.
std::streamsize trace_tap::xsputn(const char* s, std::streamsize n) {
    text_.append(s, static_cast<std::size_t>(n));
    return n;
}

// Looks at the scene's direct children only and takes the first layer; the cast relies on kind()
// having said what the node is.
const engine::layer* running_layer(const engine::director& dir) {
    const engine::scene* s = dir.running_scene();
    if (s == nullptr) {
        return nullptr;
    }
    for (const auto& child : s->children()) {
        if (child->kind() == engine::node_kind::layer) {
            return static_cast<const engine::layer*>(child.get());
        }
    }
    return nullptr;
}

std::vector<touch_target> touch_targets(const engine::director& dir) {
    std::vector<touch_target> out;
    if (const engine::scene* s = dir.running_scene()) {
        collect_targets(*s, out);
    }
    return out;
}

// The trace goes first because its scene count is needed below to tell a new screen from the old
// one.
std::optional<violation> watcher::check(const engine::director& dir, std::string_view trace_text, double clock) {
    if (auto v = trace_.feed(trace_text, clock)) {
        return v;
    }
    if (dir.ended()) {
        return std::nullopt;  // the game is over and its scene gone
    }
    const engine::layer* layer = running_layer(dir);
    const std::string_view name = layer == nullptr ? std::string_view("(none)") : layer->class_name();
    // A null layer carries the name "(none)", which is no screen class, so it is turned away here
    // and the uses of `layer` below need no test of their own.
    if (std::find(std::begin(screen_classes), std::end(screen_classes), name) == std::end(screen_classes)) {
        return violation{"the running scene is one of the six screens", "running: " + std::string(name)};
    }
    if (auto v = check_nodes(*dir.running_scene(), std::string(name))) {
        return v;
    }
    const shared_selection_values& chosen = selections_of(dir);
    for (const auto& s : shared_selections) {
        if (chosen.*s.value < 1 || chosen.*s.value > 11) {
            return violation{"shared selection " + std::string(s.name) + " in 1 to 11",
                             std::string(s.name) + " = " + std::to_string(chosen.*s.value)};
        }
    }
    // The address alone is not enough, since a new layer may be built where the old one stood; the
    // scene count then differs and the old state is not used as `before`.
    const bool same_screen = layer == previous_layer_ && trace_.scenes() == previous_scenes_;
    state_values now = layer->state();
    auto v = check_state(name, now, same_screen ? &previous_ : nullptr, rows_);
    // Stored after the comparison and even when a rule broke, so the next check compares with the
    // newest state.
    previous_ = std::move(now);
    previous_layer_ = layer;
    previous_scenes_ = trace_.scenes();
    return v;
}

}  // namespace salon::monkey
