// libFuzzer target: arbitrary bytes as the opening kept in the profile. Reading it must never crash,
// and whatever it accepts must write back to a line that reads back to the same record.

#include "boxes/opening_record.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto record = grumb::OpeningRecord::read(line);
    if (!record) return 0;
    std::string written;
    record->writeTo(written);
    const auto again = grumb::OpeningRecord::read(written);
    if (!again || !(*again == *record)) std::abort();
    return 0;
}
