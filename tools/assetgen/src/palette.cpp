// Palette quantisation with libimagequant: a palette chosen for the picture, the pixels dithered
// onto it (Floyd-Steinberg), at the quality pngquant's "--quality 85-100" asks for.
#include "palette.hpp"

#include <libimagequant.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <stdexcept>

// libimagequant runs its loops on OpenMP threads, whose sums of floats come out in whatever order
// the threads finish: the palette would change from run to run and from machine to machine. One
// thread (this thread's setting only) keeps it the same.
extern "C" void omp_set_num_threads(int threads);

namespace assetgen {
namespace {

constexpr int least_quality = 85;
constexpr int best_quality = 100;
// libimagequant's speed 1 to 10: 3 searches the palette a little harder than its default (4) and
// quantises the pack in about the time the drawings take.
constexpr int speed = 3;

struct attr_deleter {
    void operator()(liq_attr* a) const { liq_attr_destroy(a); }
};
struct image_deleter {
    void operator()(liq_image* i) const { liq_image_destroy(i); }
};
struct result_deleter {
    void operator()(liq_result* r) const { liq_result_destroy(r); }
};

}  // namespace

std::optional<palette_image> quantise(const unsigned char* rgba, int w, int h, std::size_t stride) {
    omp_set_num_threads(1);
    const std::unique_ptr<liq_attr, attr_deleter> attr(liq_attr_create());
    if (!attr || liq_set_quality(attr.get(), least_quality, best_quality) != LIQ_OK ||
        liq_set_speed(attr.get(), speed) != LIQ_OK) {
        throw std::runtime_error("libimagequant: cannot set up");
    }
    std::vector<void*> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        // libimagequant only reads the rows; its interface is not const
        rows[static_cast<std::size_t>(y)] = const_cast<unsigned char*>(rgba + static_cast<std::size_t>(y) * stride);
    }
    const std::unique_ptr<liq_image, image_deleter> image(liq_image_create_rgba_rows(attr.get(), rows.data(), w, h, 0));
    if (!image) {
        throw std::runtime_error("libimagequant: cannot read a picture");
    }
    liq_result* made = nullptr;
    const liq_error quantised = liq_image_quantize(image.get(), attr.get(), &made);
    const std::unique_ptr<liq_result, result_deleter> result(made);
    if (quantised == LIQ_QUALITY_TOO_LOW) {
        return std::nullopt;
    }
    if (quantised != LIQ_OK || !result || liq_set_dithering_level(result.get(), 1.0F) != LIQ_OK) {
        throw std::runtime_error("libimagequant: cannot quantise a picture");
    }
    palette_image out;
    out.indices.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (liq_write_remapped_image(result.get(), image.get(), out.indices.data(), out.indices.size()) != LIQ_OK) {
        throw std::runtime_error("libimagequant: cannot remap a picture");
    }
    // The palette as remapping left it, entries with any transparency first; a fully transparent
    // entry is black, as the painter writes transparent pixels.
    const liq_palette* palette = liq_get_palette(result.get());
    std::vector<unsigned char> order(palette->count);
    std::iota(order.begin(), order.end(), static_cast<unsigned char>(0));
    std::stable_sort(order.begin(), order.end(), [palette](unsigned char a, unsigned char b) {
        return (palette->entries[a].a < 255) > (palette->entries[b].a < 255);
    });
    std::array<unsigned char, 256> place{};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const liq_color c = palette->entries[order[i]];
        out.colours.push_back(c.a == 0 ? std::array<unsigned char, 4>{0, 0, 0, 0}
                                       : std::array<unsigned char, 4>{c.r, c.g, c.b, c.a});
        place[order[i]] = static_cast<unsigned char>(i);
    }
    for (unsigned char& index : out.indices) {
        index = place[index];
    }
    return out;
}

}  // namespace assetgen
