#pragma once

#include <engine/render/texture.h>

#include <filesystem>
#include <string>

namespace engine::sdl {

// Writes `pixels` (RGBA, rows top to bottom) as a PNG file; false, with `error` set, when it cannot.
bool write_png(const std::filesystem::path& file, const engine::image& pixels, std::string& error);

}  // namespace engine::sdl
