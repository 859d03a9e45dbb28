#pragma once

#include "base/float_bits.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace grumb {

class KeyNames;

// What one change of a frame does to its key.
enum class ChangeKind : uint8_t { Int, Float, String, Erase };

// One change of a frame as the store hands it to a backend: the key's id and the value's bits in
// eight bytes, no key text. `bits` are the int, the float's bits, or where the text starts in the
// frame's `texts` (see appendFrameText). Key ids stay below kMaxKeys.
class FrameChange {
public:
    static constexpr uint32_t kMaxKeys = uint32_t{1} << 30;

    FrameChange() = default;
    FrameChange(uint32_t key, ChangeKind kind, uint32_t bits)
        : keyAndKind_(key << 2 | static_cast<uint32_t>(kind)), bits_(bits) {}

    uint32_t key() const { return keyAndKind_ >> 2; }
    ChangeKind kind() const { return static_cast<ChangeKind>(keyAndKind_ & 3); }
    uint32_t bits() const { return bits_; }
    int32_t intValue() const { return static_cast<int32_t>(bits_); }
    float floatValue() const { return floatFromBits(bits_); }

private:
    uint32_t keyAndKind_ = 0;
    uint32_t bits_ = 0;
};

// Appends a string value to a frame's texts (its length, then its bytes); returns where it starts.
inline uint32_t appendFrameText(std::string& texts, std::string_view text) {
    const auto start = static_cast<uint32_t>(texts.size());
    const auto size = static_cast<uint32_t>(text.size());
    texts.append(reinterpret_cast<const char*>(&size), sizeof size);
    texts.append(text);
    return start;
}

// The string value of a change, out of its frame's texts.
inline std::string_view frameText(std::string_view texts, const FrameChange& change) {
    uint32_t size = 0;
    std::memcpy(&size, texts.data() + change.bits(), sizeof size);
    return texts.substr(change.bits() + sizeof size, size);
}

// A frame's changes in the store's own preallocated buffers, valid only during `submitFrame`. The
// texts of the keys are in `keys`, which lives as long as the store.
struct FrameChanges {
    bool clearAll = false;
    const KeyNames* keys = nullptr;
    const FrameChange* changes = nullptr;
    size_t count = 0;
    std::string_view texts;
};

// A backend's own buffer that the store writes a frame's changes into directly.
struct FrameBuffer {
    bool clearAll = false;
    const KeyNames* keys = nullptr;
    std::vector<FrameChange> changes;
    std::string texts;
};

} // namespace grumb
