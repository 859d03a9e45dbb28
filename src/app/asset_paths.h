#pragma once

#include <filesystem>

namespace grumb {

// Where the game's assets live: $GRUMB_ASSETS when set, else the folder the build was made from.
std::filesystem::path defaultAssetsDir();

} // namespace grumb
