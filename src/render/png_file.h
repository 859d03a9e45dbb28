#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

namespace grumb {

// Writes `surface` as a PNG file; false with `reason` (naming the file) when the file cannot be made or
// written in full (a full disk, /dev/full), also when the failure only shows as the file is closed.
bool savePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& reason);

} // namespace grumb
