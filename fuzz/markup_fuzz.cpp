// libFuzzer target: the text markup parser and the cleaner for outside text never crash, and
// escaped text always reads back as typed.
#include "ui/markup.h"
#include "ui/text_safety.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)grumb::parseMarkup(text);
    const std::string clean = grumb::sanitizeUtf8(text, 4096);
    if (clean.size() > 4096) std::abort();
    if (grumb::stripMarkup(grumb::escapeMarkup(clean)) != clean) std::abort();
    return 0;
}
