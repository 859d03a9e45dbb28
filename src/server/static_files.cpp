#include "server/static_files.h"

#include <fmt/format.h>
#include <stdexcept>
#include <system_error>

namespace grumb {

std::string contentTypeFor(const std::filesystem::path& path) {
    const std::string ext = path.extension().string();
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".js") return "text/javascript; charset=utf-8";
    if (ext == ".wasm") return "application/wasm";
    if (ext == ".json") return "application/json";
    if (ext == ".webmanifest") return "application/manifest+json";
    if (ext == ".svg") return "image/svg+xml";
    if (ext == ".png") return "image/png";
    if (ext == ".css") return "text/css; charset=utf-8";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

StaticFiles StaticFiles::scan(const std::filesystem::path& dir) {
    std::error_code error;
    const std::filesystem::path root = std::filesystem::canonical(dir, error);
    if (error || !std::filesystem::is_directory(root, error))
        throw std::runtime_error("cannot serve the folder " + dir.string() + ": it is not a readable folder");
    StaticFiles files;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    for (auto it = std::filesystem::recursive_directory_iterator(root, options, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        // A link is served only when what it names lies inside the folder too.
        const std::filesystem::path target = std::filesystem::canonical(it->path(), error);
        if (error) continue;
        const std::filesystem::path relative = target.lexically_relative(root);
        if (relative.empty() || *relative.begin() == "..") continue;
        const std::string name = fmt::format("/{}", it->path().lexically_relative(root).generic_string());
        files.files_[name] = StaticFile{target, contentTypeFor(target)};
    }
    if (error) throw std::runtime_error("cannot list the folder " + dir.string() + ": " + error.message());
    return files;
}

const StaticFile* StaticFiles::find(std::string_view requestPath) const {
    if (requestPath == "/") requestPath = "/index.html";
    const auto it = files_.find(requestPath);
    return it == files_.end() ? nullptr : &it->second;
}

} // namespace grumb
