/*
 * Lists a folder's regular files once and later opens them relative to a descriptor kept on that
 * folder. scan() resolves each entry to its real place and stores that under the request path;
 * find() looks the path up, and open() walks the stored place down from the root descriptor.
 * Copies of a StaticFiles share the descriptor, which closes with the last of them.
 */
#include "server/static_files.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace grumb {
namespace {

// Looks at every part, so "a/.cache/b.js" counts too, and so does "..".
bool hasDotfile(const std::filesystem::path& relative) {
    for (const auto& part : relative)
        if (part.native().starts_with('.')) return true;
    return false;
}

} // namespace

// The folder's descriptor, open for the server's whole run.
class StaticFiles::Root {
public:
    explicit Root(int descriptor) : fd(descriptor) {}
    ~Root() { ::close(fd); }
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;
    const int fd;
};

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
    if (ext == ".gz") return "application/gzip";
    return "application/octet-stream";
}

StaticFiles StaticFiles::scan(const std::filesystem::path& dir) {
    std::error_code error;
    // The targets below are canonical as well; lexically_relative compares only the text of paths,
    // so both sides need the same form.
    const std::filesystem::path root = std::filesystem::canonical(dir, error);
    if (error || !std::filesystem::is_directory(root, error))
        throw std::runtime_error("cannot serve the folder " + dir.string() + ": it is not a readable folder");
    StaticFiles files;
    const int rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) throw std::runtime_error("cannot serve the folder " + dir.string() + ": it cannot be opened");
    files.root_ = std::make_shared<const Root>(rootFd);
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    for (auto it = std::filesystem::recursive_directory_iterator(root, options, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::filesystem::path name = it->path().lexically_relative(root);
        if (hasDotfile(name)) {
            // Keeps the walk out of the whole hidden folder; the continue alone would skip only
            // its own entry.
            if (it->is_directory(error)) it.disable_recursion_pending();
            continue;
        }
        // This test follows links, so a link to a file goes on to the check below. A link to a
        // folder is dropped, and the walk does not enter it.
        if (!it->is_regular_file(error)) continue;
        // A link is served only when what it names lies inside the folder too, and is no dotfile.
        const std::filesystem::path target = std::filesystem::canonical(it->path(), error);
        // Only this entry is skipped: the loop's increment overwrites error, so the throw after
        // the loop reports a failed listing alone.
        if (error) continue;
        const std::filesystem::path relative = target.lexically_relative(root);
        // With the root "/srv/web", the target "/srv/other/a.js" gives "../other/a.js" and is
        // refused by its first part.
        if (relative.empty() || *relative.begin() == ".." || hasDotfile(relative)) continue;
        // The key is the entry's own name and the value its target: a link "b.js" to "sub/a.js" is
        // stored as "/b.js" with "sub/a.js", so open() meets no link.
        files.files_[fmt::format("/{}", name.generic_string())] =
            StaticFile{relative.generic_string(), contentTypeFor(target)};
    }
    if (error) throw std::runtime_error("cannot list the folder " + dir.string() + ": " + error.message());
    return files;
}

const StaticFile* StaticFiles::find(std::string_view requestPath) const {
    if (requestPath == "/") requestPath = "/index.html";
    const auto it = files_.find(requestPath);
    return it == files_.end() ? nullptr : &it->second;
}

// The caller owns the returned descriptor and must close it. For "sub/a.js" the first round opens
// "sub" as a folder, the second opens "a.js" inside it.
int StaticFiles::open(const StaticFile& file) const {
    if (!root_) return -1;
    int folder = root_->fd;
    std::string_view rest = file.relative;
    for (;;) {
        const size_t slash = rest.find('/');
        const std::string part(rest.substr(0, slash));
        const bool last = slash == std::string_view::npos;
        const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (last ? O_NONBLOCK : O_DIRECTORY);
        const int fd = ::openat(folder, part.c_str(), flags);
        // Runs before the failure test, so the previous folder is closed on both outcomes; the
        // shared root descriptor must stay open.
        if (folder != root_->fd) ::close(folder);
        if (fd < 0) return -1;
        if (last) {
            struct stat info {};
            // Asks the opened descriptor and not the path, so the file checked is the very one
            // that is returned.
            if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
                ::close(fd);
                return -1;
            }
            // Opened without blocking so that a fifo put in its place cannot hang the thread;
            // sent from a blocking descriptor.
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        folder = fd;
        rest.remove_prefix(slash + 1);
    }
}

} // namespace grumb
