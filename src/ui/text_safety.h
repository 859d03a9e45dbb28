#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace grumb {

// What becomes of carriage returns: dropped from texts to show ("\r\n" becomes "\n"), kept in texts
// compared character for character (a version text).
enum class CarriageReturns { Drop, Keep };

// Text from outside (a server's reply) made fit to show: invalid UTF-8 becomes U+FFFD, control
// characters other than line breaks and tabs are dropped, and the result is cut at a character
// boundary so that it holds at most `maxBytes` bytes.
std::string sanitizeUtf8(std::string_view text, size_t maxBytes,
                         CarriageReturns carriageReturns = CarriageReturns::Drop);

} // namespace grumb
