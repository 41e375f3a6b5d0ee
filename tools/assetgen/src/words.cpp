#include "words.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "assetgen/languages.hpp"

namespace assetgen::words {
namespace {

// Each drawing thread letters with a font map of its own (Pango's are not shared between
// threads), let go of when the thread ends or release_fonts() is called.
struct thread_fonts {
    PangoFontMap* map = nullptr;
    thread_fonts() = default;
    thread_fonts(const thread_fonts&) = delete;
    thread_fonts& operator=(const thread_fonts&) = delete;
    ~thread_fonts() { release(); }
    // Pango sets fontconfig up on a thread of its own, which holds the map until it is done: the
    // map and its fonts (cairo's, fontconfig's) must be gone before cairo's and fontconfig's
    // caches are, so this waits until the map is finalised (at most a few seconds).
    void release() {
        if (map == nullptr) {
            return;
        }
        struct gone_flag {
            std::mutex lock;
            std::condition_variable changed;
            bool gone = false;
        } flag;
        const GWeakNotify notify = [](gpointer data, GObject* /*was*/) {
            auto* f = static_cast<gone_flag*>(data);
            const std::lock_guard<std::mutex> hold(f->lock);
            f->gone = true;
            f->changed.notify_all();
        };
        g_object_weak_ref(G_OBJECT(map), notify, &flag);
        PangoFontMap* const going = std::exchange(map, nullptr);
        pango_fc_font_map_shutdown(PANGO_FC_FONT_MAP(going));
        g_object_unref(going);
        std::unique_lock<std::mutex> hold(flag.lock);
        if (!flag.changed.wait_for(hold, std::chrono::seconds(5), [&flag] { return flag.gone; })) {
            hold.unlock();
            g_object_weak_unref(G_OBJECT(going), notify, &flag);  // still held: leave it be
        }
    }
};

thread_local thread_fonts fonts;

PangoFontMap* font_map() {
    if (fonts.map == nullptr) {
        fonts.map = pango_cairo_font_map_new();
    }
    return fonts.map;
}

template <class T>
struct unref {
    void operator()(T* p) const { g_object_unref(p); }
};
using layout_ptr = std::unique_ptr<PangoLayout, unref<PangoLayout>>;
using context_ptr = std::unique_ptr<PangoContext, unref<PangoContext>>;

// Pango's name for the language, which picks the glyphs a script's readers expect (the Chinese
// of China rather than of Japan, say).
std::string pango_language(std::string_view code) {
    if (code == "zh-Hans") {
        return "zh-cn";
    }
    std::string out(code.empty() ? "en" : code);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A layout of `text` in the language's bold font, outlines unhinted so that a word's shape is the
// same at every size.
layout_ptr make_layout(cairo_t* cr, std::string_view language) {
    context_ptr context(pango_font_map_create_context(font_map()));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context.get(), options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context.get(), FALSE);
    pango_context_set_language(context.get(), pango_language_from_string(pango_language(language).c_str()));
    pango_cairo_update_context(cr, context.get());
    layout_ptr layout(pango_layout_new(context.get()));
    pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
    return layout;
}

struct ink {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

ink set_and_measure(PangoLayout* layout, std::string_view family, const std::string& text, double size) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, std::string(family).c_str());
    pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    PangoRectangle r{};
    pango_layout_get_extents(layout, &r, nullptr);
    const auto px = [](int v) { return static_cast<double>(v) / PANGO_SCALE; };
    return {px(r.x), px(r.y), px(r.width), px(r.height)};
}

// The ways to set `text`: on one line, or broken onto two at one of its spaces.
std::vector<std::string> settings_of(std::string_view text) {
    std::vector<std::string> out{std::string(text)};
    for (std::size_t at = text.find(' '); at != std::string_view::npos; at = text.find(' ', at + 1)) {
        std::string two(text);
        two[at] = '\n';
        out.push_back(std::move(two));
    }
    return out;
}

// The room kept free inside the box, beyond the outline: a part of its smaller side, at least a pixel.
constexpr double margin_part = 0.05;

// A second line must make the words this much larger to be taken: one line reads best.
constexpr double wrap_gain = 1.05;

}  // namespace

void check_font(std::string_view language) {
    static std::mutex lock;
    static std::map<std::string, std::string, std::less<>> checked;  // family -> what is wrong, or ""
    const painted_language& lang = painted(language);
    std::lock_guard<std::mutex> hold(lock);
    auto it = checked.find(lang.font);
    if (it == checked.end()) {
        const std::string want_name = std::string(lang.font) + ":bold";
        FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(want_name.c_str()));
        FcConfigSubstitute(nullptr, want, FcMatchPattern);
        FcDefaultSubstitute(want);
        FcResult result = FcResultNoMatch;
        FcPattern* got = FcFontMatch(nullptr, want, &result);
        bool found = false;
        FcChar8* family = nullptr;
        for (int i = 0; got != nullptr && FcPatternGetString(got, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
            found = found || std::string_view(reinterpret_cast<const char*>(family)) == lang.font;
        }
        std::string missing;
        if (!found) {
            FcChar8* offered = nullptr;
            const bool any = got != nullptr && FcPatternGetString(got, FC_FAMILY, 0, &offered) == FcResultMatch;
            missing = "the font " + std::string(lang.font) + " is not installed (fontconfig offers " +
                      (any ? reinterpret_cast<const char*>(offered) : "nothing") + "): install " +
                      std::string(lang.package) + ", as scripts/setup does";
        }
        if (got != nullptr) {
            FcPatternDestroy(got);
        }
        FcPatternDestroy(want);
        it = checked.emplace(std::string(lang.font), std::move(missing)).first;
    }
    if (!it->second.empty()) {
        throw std::runtime_error(it->second);
    }
}

void draw_text(cairo_t* cr, std::string_view language, std::string_view text, box where, const lettering& style) {
    check_font(language);
    const std::string_view family = painted(language).font;
    saved keep(cr);
    layout_ptr layout = make_layout(cr, language);
    const double inset = std::max(1.0, margin_part * std::min(where.w, where.h)) + style.outline_w;
    const double room_w = where.w - 2 * inset;
    const double room_h = where.h - 2 * inset;
    std::string best;
    double best_size = 0;
    double best_score = 0;
    for (const std::string& setting : settings_of(text)) {
        double size = style.size;
        bool fits = false;
        for (int tries = 0; tries < 16 && !fits; ++tries) {
            const ink i = set_and_measure(layout.get(), family, setting, size);
            const double k = std::min(i.w > 0 ? room_w / i.w : 1.0, i.h > 0 ? room_h / i.h : 1.0);
            fits = k >= 1;
            if (!fits) {
                size *= std::min(k, 0.98);
            }
        }
        const double score = setting.find('\n') == std::string::npos ? size * wrap_gain : size;
        if (fits && score > best_score) {
            best = setting;
            best_size = size;
            best_score = score;
        }
    }
    if (best.empty()) {
        throw std::runtime_error("the words \"" + std::string(text) + "\" do not fit their box");
    }
    const ink i = set_and_measure(layout.get(), family, best, best_size);
    cairo_new_path(cr);
    cairo_move_to(cr, where.x + where.w / 2 - i.x - i.w / 2, where.y + where.h / 2 - i.y - i.h / 2);
    pango_cairo_layout_path(cr, layout.get());
    if (style.outline_w > 0) {
        set_colour(cr, style.outline);
        cairo_set_line_width(cr, 2 * style.outline_w);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    set_colour(cr, style.fill);
    cairo_fill(cr);
}

void draw(cairo_t* cr, std::string_view language, std::string_view english, box where, const lettering& style) {
    draw_text(cr, language, translated(language, english), where, style);
}

void draw(cairo_t* cr, const asset_row& row, box where, const lettering& style) {
    draw(cr, row.language, row.entry->text, where, style);
}

void release_fonts() { fonts.release(); }

}  // namespace assetgen::words
