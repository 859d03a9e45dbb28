#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace grumb {

// One file the server may send: where it lies under the folder (links resolved at the start) and
// what it holds.
struct StaticFile {
    std::string relative; // "sub/a.js"
    std::string contentType;
};

// The files of one folder (the web build), listed once when the server starts. A request path is
// only ever looked up in that list: nothing from the request reaches the file system, so no path can
// lead outside the folder (no "..", no encoded tricks). Dotfiles are not listed. A file is opened
// from the folder's own descriptor one name at a time, following no link: a file or folder replaced
// by a link after the start is not served.
class StaticFiles {
public:
    StaticFiles() = default;
    // Lists every regular file under `dir` (links to files inside are listed, links out are not).
    // Throws std::runtime_error when `dir` is not a readable folder.
    static StaticFiles scan(const std::filesystem::path& dir);

    // The file for a request path ("/" is "/index.html"); nothing for anything not listed.
    const StaticFile* find(std::string_view requestPath) const;
    // The listed file opened read-only; -1 when it is gone, is not a regular file or a link took its
    // place.
    int open(const StaticFile& file) const;
    bool empty() const { return files_.empty(); }
    size_t size() const { return files_.size(); }

private:
    class Root;
    std::shared_ptr<const Root> root_;
    std::map<std::string, StaticFile, std::less<>> files_; // "/index.html" -> file
};

// The Content-Type the web build's files need (application/wasm for streaming compilation).
std::string contentTypeFor(const std::filesystem::path& path);

} // namespace grumb
