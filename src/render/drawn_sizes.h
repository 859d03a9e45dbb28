#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace grumb {

// The pixel size each element's picture was drawn at on recent frames, so that the renderer can
// tell a size that holds still (worth a texture of exactly that size) from one an animation changes
// every frame (drawn from a stepped texture instead of being rasterised again and again), and the
// largest size an element has reached (a card of the turning list at the front), so that a texture
// made once serves every size it passes through again.
class DrawnSizes {
public:
    struct Seen {
        bool steady = false;      // drawn at this size on the frame before too, or seen for the first time
        bool steadyAlpha = false; // drawn at this opacity on the frame before too, or seen for the first time
        int largestW = 0;
        int largestH = 0;
    };
    // Records that `owner` is drawn `w` x `h` at opacity `alpha` on `frame` (counted from 1).
    Seen seen(const void* owner, int w, int h, std::uint8_t alpha, std::uint64_t frame) {
        Entry& e = entries_[owner];
        if (e.frame != frame) {
            const bool drawnLastFrame = e.frame != 0 && e.frame + 1 == frame;
            e.steady = !drawnLastFrame || (e.w == w && e.h == h);
            e.steadyAlpha = !drawnLastFrame || e.alpha == alpha;
        }
        e.w = w;
        e.h = h;
        e.alpha = alpha;
        e.largestW = std::max(e.largestW, w);
        e.largestH = std::max(e.largestH, h);
        e.frame = frame;
        return {e.steady, e.steadyAlpha, e.largestW, e.largestH};
    }
    // What was recorded of `owner` on the last frame it was drawn, or null.
    std::optional<Seen> find(const void* owner) const {
        const auto it = entries_.find(owner);
        if (it == entries_.end()) return std::nullopt;
        return Seen{it->second.steady, it->second.steadyAlpha, it->second.largestW, it->second.largestH};
    }
    // Drops the elements not drawn for a while (removed or hidden ones), every few seconds.
    void forgetUnseen(std::uint64_t frame) {
        if (frame % 240 != 0) return;
        for (auto it = entries_.begin(); it != entries_.end();)
            it = frame - it->second.frame > 240 ? entries_.erase(it) : std::next(it);
    }

private:
    struct Entry {
        int w = 0;
        int h = 0;
        int largestW = 0;
        int largestH = 0;
        std::uint64_t frame = 0;
        std::uint8_t alpha = 0;
        bool steady = false;
        bool steadyAlpha = false;
    };
    std::unordered_map<const void*, Entry> entries_;
};

} // namespace grumb
