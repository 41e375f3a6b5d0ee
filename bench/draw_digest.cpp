// Prints a digest of every draw list along the way to the game's real peak (makeover_peak.h: the
// loading screen, the title, the hub, the makeover's sponge, reward and tweezers' sweep), one line a
// frame, built at the frame's size and at a letterboxed output of another shape. A change to the
// draw side that must leave every picture as it was runs it before and after: the two outputs are
// the same, byte for byte, or the change moved a quad.
//
//   salon_draw_digest > before.txt   ...change, rebuild...   salon_draw_digest | diff before.txt -

#include "makeover_peak.h"
#include "pack_engine.h"

#include <engine/render/draw_list.h>
#include <engine/render/texture.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

// FNV-1a, 64 bits.
class digest {
public:
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            value_ = (value_ ^ p[i]) * 1099511628211ULL;
        }
    }
    void number(std::uint64_t v) { bytes(&v, sizeof v); }
    void real(float v) { number(std::bit_cast<std::uint32_t>(v)); }
    void real(double v) { number(std::bit_cast<std::uint64_t>(v)); }
    void text(std::string_view s) {
        number(s.size());
        bytes(s.data(), s.size());
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ULL;
};

// Every field of every quad, the texture by its name and size (its address and generation differ
// from run to run).
void add_quads(digest& d, const std::vector<engine::draw_quad>& quads) {
    d.number(quads.size());
    for (const engine::draw_quad& q : quads) {
        d.text(q.image->name);
        d.number(static_cast<std::uint64_t>(q.image->width()) << 32U | static_cast<std::uint32_t>(q.image->height()));
        for (const float v : {q.src_x, q.src_y, q.src_w, q.src_h}) {
            d.real(v);
        }
        for (const engine::point& c : q.corners) {
            d.real(c.x);
            d.real(c.y);
        }
        d.number(std::bit_cast<std::uint32_t>(q.tint));
        d.number(static_cast<std::uint64_t>(q.blend));
        d.number(q.slot);
    }
}

std::uint64_t digest_of(const engine::draw_list& list) {
    digest d;
    for (const int v : {list.output_width, list.output_height, list.viewport.x, list.viewport.y, list.viewport.width,
                        list.viewport.height}) {
        d.number(static_cast<std::uint64_t>(v));
    }
    d.real(list.scale);
    d.number(std::bit_cast<std::uint32_t>(list.clear));
    add_quads(d, list.quads);
    add_quads(d, list.backdrop);
    d.number(list.requests.size());
    return d.value();
}

}  // namespace

int main(int argc, char**) {
    if (argc > 1) {
        std::fputs("usage: salon_draw_digest (no arguments): prints the digests of the way to the real peak\n", stderr);
        return 2;
    }
    salon::bench::pack_engine e;
    e.dir.set_frame_size(768, 1024);
    engine::draw_list list;  // one list all the way, as a host keeps it
    int frame = 0;
    std::uint64_t all = 0;
    const auto print = [&] {
        ++frame;
        engine::build_draw_list(e.dir, 768, 1024, list);
        const std::uint64_t at_frame = digest_of(list);
        const std::size_t quads = list.quads.size();
        const std::size_t runs = engine::draw_runs(list.quads);
        engine::build_draw_list(e.dir, 1000, 1100, list);
        const std::uint64_t letterboxed = digest_of(list);
        all = all * 31 + (at_frame ^ letterboxed);
        std::printf("frame %d quads %zu runs %zu digest %016llx %016llx\n", frame, quads, runs,
                    static_cast<unsigned long long>(at_frame), static_cast<unsigned long long>(letterboxed));
    };
    salon::bench::play_to_sweep(e, salon::bench::sweep_length, print);
    std::printf("frames %d digest %016llx\n", frame, static_cast<unsigned long long>(all));
    return 0;
}
