#include "render/png_file.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace grumb {

bool savePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& reason) {
    // The file is ours to close: SDL_image does not report a failed close, which is where a full disk
    // shows for a small file.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        reason = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    SDL_RWops* stream = SDL_RWFromFP(out, SDL_FALSE);
    bool ok = stream && IMG_SavePNG_RW(surface, stream, 1) == 0;
    if (!ok) reason = "cannot write " + file.string() + ": " + IMG_GetError();
    const bool flushed = std::fflush(out) == 0 && !std::ferror(out);
    const int flushError = errno;
    const bool closed = std::fclose(out) == 0;
    const int closeError = errno;
    if (ok && (!flushed || !closed)) {
        reason = "cannot write " + file.string() + ": " + std::strerror(flushed ? closeError : flushError);
        ok = false;
    }
    return ok;
}

} // namespace grumb
