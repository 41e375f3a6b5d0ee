#pragma once

// Photos of the current look: salon-photo-NNN.png in the current folder.

#include <filesystem>

namespace salon::desktop {

// The first salon-photo-NNN.png (001 to 999) not taken yet in the current folder, as an absolute
// path; empty when all are taken.
std::filesystem::path next_photo_path();

}  // namespace salon::desktop
