/*
 * Formats a float into a fixed buffer and rewrites a label only when its number or its text has
 * changed.
 */
#include "core/number_text.h"

#include "ui/components.h"

#include <bit>
#include <cmath>
#include <cstdio>

namespace grumb {

NumberText::NumberText(float value) {
    if (std::isnan(value)) {
        length_ = static_cast<size_t>(std::snprintf(buffer_.data(), buffer_.size(), "NaN"));
        return;
    }
    if (std::isinf(value)) {
        length_ =
            static_cast<size_t>(std::snprintf(buffer_.data(), buffer_.size(), value > 0 ? "Infinity" : "-Infinity"));
        return;
    }
    if (value == 0.0f) value = 0.0f; // no "-0"
    // %G with seven digits switches to exponent form at 1e7 and keeps two exponent digits, as shown.
    const int n = std::snprintf(buffer_.data(), buffer_.size(), "%.7G", static_cast<double>(value));
    // The longest results, such as "-1.234568E+07", are far shorter than the buffer, so the
    // returned length is the length stored.
    length_ = n > 0 ? static_cast<size_t>(n) : 0;
}

void NumberLabel::show(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    // Comparing bits lets an unchanged NaN count as equal, which a float comparison never would.
    if (shown_ && bits == shownBits_ && text_->revision == shownRevision_) return;
    text_->set(NumberText(value).view());
    shown_ = true;
    shownBits_ = bits;
    // Read after the write, so that the label's own change is not taken for someone else's.
    shownRevision_ = text_->revision;
}

float wholePart(float value) {
    return std::floor(value);
}

} // namespace grumb
