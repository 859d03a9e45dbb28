#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace grumb {

// The whole content of the regular file at `path` when it holds at most `maxBytes`; otherwise
// nothing, with `error` saying why ("it is not a regular file", "it is larger than ..."). A device
// (/dev/zero), a pipe or a folder is refused without reading from it, so a wrong name can neither
// fill the memory nor wait for ever.
std::optional<std::string> readBoundedFile(const std::filesystem::path& path, size_t maxBytes, std::string& error);

} // namespace grumb
