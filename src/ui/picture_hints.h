#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace grumb {

class Node;

// Pictures that elements are about to show (the portraits an opening will reveal), so that the
// renderer can make them at the element's size before they show instead of inside the frame that
// reveals them. A fixed number of hints, the oldest replaced first; the names' buffers are reused.
// The renderer reads a hint's element on its next frame: hint only elements that outlive it.
class PictureHints {
public:
    static constexpr std::size_t kCapacity = 16;
    struct Hint {
        const Node* node = nullptr; // the element that will show the picture, at its size
        std::string picture;
    };

    void add(const Node& node, std::string_view picture) {
        Hint& hint = hints_[next_ % kCapacity];
        hint.node = &node;
        hint.picture.assign(picture);
        ++next_;
    }
    // Bumped by every hint, so that a reader sees which hints are new since it last looked.
    std::uint64_t revision() const { return next_; }
    // Calls `f(hint)` for the hints added after `since` (a revision), oldest first; at most the last
    // kCapacity of them.
    template <typename F> void forEachSince(std::uint64_t since, F&& f) const {
        const std::uint64_t fresh = since < next_ ? next_ - since : 0;
        const std::uint64_t first = next_ - std::min<std::uint64_t>(fresh, kCapacity);
        for (std::uint64_t i = first; i < next_; ++i) f(hints_[i % kCapacity]);
    }

private:
    std::array<Hint, kCapacity> hints_{};
    std::uint64_t next_ = 0;
};

} // namespace grumb
