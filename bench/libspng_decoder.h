// libspng (Debian's libspng-dev) decoding a file of the pack into RGBA, for benchmarks that set it
// beside the engine's own decoder: the file read the same way, the same size limits, and the
// picture of a trimmed image taken from its trIM chunk as the engine does.
#pragma once

#include <engine/images/asset_file.h>
#include <engine/images/png_decoder.h>
#include <engine/render/texture.h>

#include <spng.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace salon::bench {

inline engine::asset_status libspng_decode_file(const std::filesystem::path& file, engine::image& out) {
    out = engine::image{};
    std::vector<std::uint8_t> bytes;
    if (engine::asset_status s = engine::read_asset_file(file, engine::max_png_file_bytes, bytes); !s) {
        return s;
    }
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), &spng_ctx_free);
    if (!ctx || spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()) != 0) {
        return {engine::asset_fault::unreadable, "libspng: no context"};
    }
    spng_set_image_limits(ctx.get(), engine::max_image_side, engine::max_image_side);
    spng_set_option(ctx.get(), SPNG_KEEP_UNKNOWN_CHUNKS, 1);
    spng_ihdr ihdr{};
    if (int e = spng_get_ihdr(ctx.get(), &ihdr); e != 0) {
        return {engine::asset_fault::corrupt, spng_strerror(e)};
    }
    std::size_t size = 0;
    if (int e = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size); e != 0) {
        return {engine::asset_fault::corrupt, spng_strerror(e)};
    }
    out.rgba.resize(size);
    if (int e = spng_decode_image(ctx.get(), out.rgba.data(), size, SPNG_FMT_RGBA8, 0); e != 0) {
        out = engine::image{};
        return {engine::asset_fault::corrupt, spng_strerror(e)};
    }
    out.width = static_cast<int>(ihdr.width);
    out.height = static_cast<int>(ihdr.height);
    std::uint32_t count = 0;
    if (spng_get_unknown_chunks(ctx.get(), nullptr, &count) == 0 && count > 0) {
        std::vector<spng_unknown_chunk> chunks(count);
        spng_get_unknown_chunks(ctx.get(), chunks.data(), &count);
        for (const spng_unknown_chunk& c : chunks) {
            if (std::string(reinterpret_cast<const char*>(c.type), 4) == "trIM" && c.length == 16) {
                const auto* d = static_cast<const std::uint8_t*>(c.data);
                const auto be32 = [d](int at) {
                    return static_cast<int>((std::uint32_t{d[at]} << 24U) | (std::uint32_t{d[at + 1]} << 16U) |
                                            (std::uint32_t{d[at + 2]} << 8U) | d[at + 3]);
                };
                out.trim = {be32(0), be32(4), be32(8), be32(12)};
            }
        }
    }
    return {};
}

}  // namespace salon::bench
