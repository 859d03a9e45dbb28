#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace grumb {

// Text from outside (a server's reply) made fit to show: invalid UTF-8 becomes U+FFFD, control
// characters other than line breaks and tabs are dropped, "\r\n" becomes "\n", and the result is cut
// at a character boundary so that it holds at most `maxBytes` bytes.
std::string sanitizeUtf8(std::string_view text, size_t maxBytes);

} // namespace grumb
