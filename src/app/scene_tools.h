#pragma once

#include <filesystem>
#include <ostream>

namespace grumb {

class Log;

// Loads every scene file, picture, font and sound the game uses and prints each problem on its own
// line. Returns 0 when there is none, 1 otherwise.
int validateAssets(const std::filesystem::path& assetsDir, std::ostream& out);

// Prints every button and animation-event binding as PATH<TAB>Controller.Method[ ARG].
int listBindings(const std::filesystem::path& assetsDir, std::ostream& out, Log& log);

} // namespace grumb
