// What the page's figures (bench/web/figures.py) ask of the game: the quads of the frame on
// screen, for a plain WebGL page to draw the same, how long the engine takes to decode the pack,
// and the memory it holds. Nothing of the game calls them: they are linked only into the figures'
// build of the page (build/web/figures-site), never into the page a player gets.

#include "session.h"

#include <engine/director.h>
#include <engine/render/draw_list.h>
#include <engine/images/png_decoder.h>
#include <engine/render/texture.h>

#include <emscripten.h>

#include <cstdio>
#include <malloc.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

namespace {

std::string figures_text;

void append_number(std::string& out, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    out += buf;
}

}  // namespace

extern "C" {

// Quads of the last frame drawn.
EMSCRIPTEN_KEEPALIVE int salon_last_quads() {
    salon::web::session* s = salon::web::running_session();
    return s != nullptr && s->drawer() != nullptr ? static_cast<int>(s->drawer()->gl().last_frame().quads) : 0;
}

// The draw list of the frame last drawn as JSON: the output size, the textures (their sizes) and
// each quad of the picture (texture index, source rectangle, corners, tint, additive or not).
EMSCRIPTEN_KEEPALIVE const char* salon_figures_draw_list() {
    salon::web::session* s = salon::web::running_session();
    figures_text = "{}";
    if (s == nullptr) {
        return figures_text.c_str();
    }
    const engine::draw_list& list = s->drawer()->last_list();
    std::map<const engine::texture*, int> index;
    std::string textures;
    std::string quads;
    for (const engine::draw_quad& q : list.quads) {
        auto [it, added] = index.try_emplace(q.image, static_cast<int>(index.size()));
        if (added) {
            textures += (textures.empty() ? "" : ",") + std::string("[") + std::to_string(q.image->width()) + "," +
                        std::to_string(q.image->height()) + "]";
        }
        quads += quads.empty() ? "[" : ",[";
        quads += std::to_string(it->second);
        for (const float v : {q.src_x, q.src_y, q.src_w, q.src_h}) {
            quads += ",";
            append_number(quads, v);
        }
        for (const engine::point& c : q.corners) {
            quads += ",";
            append_number(quads, c.x);
            quads += ",";
            append_number(quads, c.y);
        }
        for (const int c : {q.tint.r, q.tint.g, q.tint.b, q.tint.a}) {
            quads += "," + std::to_string(c);
        }
        quads += q.blend == engine::blend_mode::additive ? ",1]" : ",0]";
    }
    figures_text = "{\"width\":" + std::to_string(list.output_width) +
                   ",\"height\":" + std::to_string(list.output_height) + ",\"textures\":[" + textures +
                   "],\"quads\":[" + quads + "]}";
    return figures_text.c_str();
}

// Milliseconds the engine's decoder takes over every image of the pack.
EMSCRIPTEN_KEEPALIVE double salon_figures_decode_pack() {
    salon::web::session* s = salon::web::running_session();
    if (s == nullptr) {
        return 0;
    }
    const double start = emscripten_get_now();
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(s->director().textures().asset_dir(), ec)) {
        if (f.path().extension() == ".png") {
            engine::image out;
            static_cast<void>(engine::decode_png_file(f.path(), out));
        }
    }
    return emscripten_get_now() - start;
}

// Bytes the game's heap holds in use now (not the wasm memory, which only grows).
EMSCRIPTEN_KEEPALIVE double salon_figures_heap_bytes() { return static_cast<double>(mallinfo().uordblks); }

// What every animation frame and every screen's first visit cost, as JSON (frame_costs.h).
EMSCRIPTEN_KEEPALIVE const char* salon_figures_frame_costs() {
    salon::web::session* s = salon::web::running_session();
    figures_text = s == nullptr ? std::string("{}") : s->costs().json();
    return figures_text.c_str();
}

// Decoded pixels the texture cache holds now.
EMSCRIPTEN_KEEPALIVE double salon_figures_texture_bytes() {
    salon::web::session* s = salon::web::running_session();
    return s == nullptr ? 0.0 : static_cast<double>(s->director().textures().bytes());
}

}  // extern "C"
