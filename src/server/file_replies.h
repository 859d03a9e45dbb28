#pragma once

#include "server/http_front_end.h"
#include "server/static_files.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace grumb {

// The reply for a listed file of the web build: sent from its descriptor, as its precompressed copy
// ("FILE.br", "FILE.gz" beside it, never older than it) when the request accepts that encoding, with
// validators (ETag, Last-Modified) so that a request that names them gets 304 when nothing changed.
// 404 when the file is gone.
HttpReply fileReply(const StaticFiles& files, std::string_view name, const StaticFile& file,
                    const HttpRequestHead& request);

// True when an Accept-Encoding value accepts `coding` ("gzip, br;q=0.5"; q=0 refuses it).
bool acceptsEncoding(std::string_view acceptEncoding, std::string_view coding);

// An HTTP date, "Sun, 06 Nov 1994 08:49:37 GMT", and back (nothing for any other form).
std::string httpDate(std::time_t time);
std::optional<std::time_t> parseHttpDate(std::string_view text);

} // namespace grumb
