#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace grumb {

// One file the server may send: where it is and what it holds.
struct StaticFile {
    std::filesystem::path path;
    std::string contentType;
};

// The files of one folder (the web build), listed once when the server starts. A request path is
// only ever looked up in that list: nothing from the request reaches the file system, so no path can
// lead outside the folder (no "..", no links followed out, no encoded tricks).
class StaticFiles {
public:
    StaticFiles() = default;
    // Lists every regular file under `dir` (links to files inside are listed, links out are not).
    // Throws std::runtime_error when `dir` is not a readable folder.
    static StaticFiles scan(const std::filesystem::path& dir);

    // The file for a request path ("/" is "/index.html"); nothing for anything not listed.
    const StaticFile* find(std::string_view requestPath) const;
    bool empty() const { return files_.empty(); }
    size_t size() const { return files_.size(); }

private:
    std::map<std::string, StaticFile, std::less<>> files_; // "/index.html" -> file
};

// The Content-Type the web build's files need (application/wasm for streaming compilation).
std::string contentTypeFor(const std::filesystem::path& path);

} // namespace grumb
