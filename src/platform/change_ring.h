#pragma once

#include "platform/frame_changes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace grumb {

// Frames of profile changes on their way from the frame thread to a writer thread: a fixed ring of
// buffers that grow to the frames' size once and are then reused. One thread fills and publishes
// frames, one other thread commits and releases them; neither takes a lock, and publishing makes no
// system call. The frame thread's side is inline, so that a hand-over is a few dozen instructions
// in one place, and what each side writes sits on a cache line of its own.
class ChangeRing {
public:
    static constexpr uint64_t kFrames = 8;

    ChangeRing(size_t changesPerFrame, size_t textBytesPerFrame) {
        for (FrameBuffer& frame : frames_) {
            frame.changes.reserve(changesPerFrame);
            frame.texts.reserve(textBytesPerFrame);
        }
    }
    ChangeRing(const ChangeRing&) = delete;
    ChangeRing& operator=(const ChangeRing&) = delete;

    // Frame thread: the next free buffer, emptied, or null while every one waits for the writer.
    // The writer has read it last, so the lines for `expected` changes are asked for all at once
    // rather than one store after another.
    FrameBuffer* open(size_t expected = 0) {
        const uint64_t head = head_.load(std::memory_order_relaxed);
        // The tail is the writer's line: read it only when the ring looks full from the last look.
        if (head - tailSeen_ >= kFrames) {
            tailSeen_ = tail_.load(std::memory_order_acquire);
            if (head - tailSeen_ >= kFrames) return nullptr;
        }
        FrameBuffer& frame = frames_[head % kFrames];
        frame.clearAll = false;
        frame.changes.clear();
        frame.texts.clear();
        const char* data = reinterpret_cast<const char*>(frame.changes.data());
        const size_t bytes = std::min(expected, frame.changes.capacity()) * sizeof(FrameChange);
        for (size_t at = 0; at < bytes; at += kCacheLine) __builtin_prefetch(data + at, 1);
        return &frame;
    }
    // Frame thread: hands over the buffer open() gave. True when the writer sleeps and must be woken.
    // Publishing and then looking at the writer's flag pairs with the writer setting its flag and then
    // looking at the head before it sleeps: one of the two always sees the other.
    bool publish() {
        head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_seq_cst);
        return writerAsleep_.load(std::memory_order_seq_cst);
    }

    // Writer thread: frames [begin(), end()) are published and not yet released.
    uint64_t begin() const { return tail_.load(std::memory_order_relaxed); }
    uint64_t end() const { return head_.load(std::memory_order_acquire); }
    const FrameBuffer& frame(uint64_t n) const { return frames_[n % kFrames]; }
    // Writer thread: frames before `end` are done with and may be filled again.
    void release(uint64_t end) { tail_.store(end, std::memory_order_release); }
    // Writer thread: about to sleep (true) or awake again (false).
    void setWriterAsleep(bool asleep) { writerAsleep_.store(asleep, std::memory_order_seq_cst); }

    // Any thread: whether frames wait for the writer.
    bool hasWork() const { return head_.load(std::memory_order_seq_cst) != tail_.load(std::memory_order_relaxed); }

private:
    static constexpr size_t kCacheLine = 64;

    std::array<FrameBuffer, kFrames> frames_;
    // The frame thread's line (the writer sets its flag only when it falls asleep or wakes).
    alignas(kCacheLine) std::atomic<uint64_t> head_ = 0;
    std::atomic<bool> writerAsleep_ = false;
    uint64_t tailSeen_ = 0; // the tail at the frame thread's last look: the ring has at least that much room
    // The writer's line.
    alignas(kCacheLine) std::atomic<uint64_t> tail_ = 0;
};

} // namespace grumb
