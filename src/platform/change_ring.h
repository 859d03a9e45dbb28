#pragma once

#include "platform/frame_changes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace grumb {

// Asks for the cache line at `address` with the intent to write it, without waiting for it.
inline void prefetchForWrite(const void* address) {
#if defined(__x86_64__)
    // The compiler makes a read prefetch of __builtin_prefetch(address, 1) unless told the processor
    // has this instruction; processors without it take it as a no-op.
    asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address, 1);
#endif
}

// Frames of profile changes on their way from the frame thread to a writer thread: a fixed ring of
// buffers that grow to the frames' size once and are then reused. One thread fills and publishes
// frames, one other thread commits and releases them; neither takes a lock, and publishing makes no
// system call. The frame thread's side is inline.
//
// The writer has read every buffer last, so the lines a frame is written into must come back from
// its core (and after the frame thread slept they are cold anyway): written one change after
// another, each line stalled the hand-over. The frame thread asks for them (prepare) as soon as a
// frame's first change is made, so that they arrive while the frame does its other work. One store
// of the head publishes the whole frame. Each buffer's header, the head and the tail sit on cache
// lines of their own.
class ChangeRing {
public:
    static constexpr uint64_t kFrames = 8;

    ChangeRing(size_t changesPerFrame, size_t textBytesPerFrame) {
        for (Buffer& buffer : buffers_) {
            buffer.frame.changes.reserve(changesPerFrame);
            buffer.frame.texts.reserve(textBytesPerFrame);
        }
    }
    ChangeRing(const ChangeRing&) = delete;
    ChangeRing& operator=(const ChangeRing&) = delete;

    // Frame thread: a frame of about `expected` changes is coming. Asks for the lines open(), the
    // frame's changes and publish() will write, without waiting for them; does nothing when the ring
    // looks full (the buffer is the writer's until it is released).
    void prepare(size_t expected) {
        const uint64_t head = head_.load(std::memory_order_relaxed);
        if (head - tailSeen_ >= kFrames) return;
        const FrameBuffer& frame = buffers_[head % kFrames].frame;
        prefetchForWrite(&frame);
        prefetchForWrite(&head_);
        const char* data = reinterpret_cast<const char*>(frame.changes.data());
        const size_t wanted = std::min({std::max<size_t>(expected, 1), frame.changes.capacity(), kMostChangesAskedFor});
        const size_t bytes = wanted * sizeof(FrameChange);
        for (size_t at = 0; at < bytes; at += kCacheLine) prefetchForWrite(data + at);
        if (bytes > 0) prefetchForWrite(data + bytes - 1); // the changes need not start on a line
    }

    // Frame thread: the next free buffer, emptied, or null while every one waits for the writer.
    FrameBuffer* open() {
        const uint64_t head = head_.load(std::memory_order_relaxed);
        // The tail is the writer's line: read it only when the ring looks full from the last look.
        if (head - tailSeen_ >= kFrames) {
            tailSeen_ = tail_.load(std::memory_order_acquire);
            if (head - tailSeen_ >= kFrames) return nullptr;
        }
        FrameBuffer& frame = buffers_[head % kFrames].frame;
        frame.clearAll = false;
        frame.changes.clear();
        // Most frames change no text: then not even the text buffer's first line is touched.
        if (!frame.texts.empty()) frame.texts.clear();
        return &frame;
    }
    // Frame thread: hands over the buffer open() gave. True when the writer sleeps and must be woken.
    // Publishing and then looking at the writer's flag pairs with the writer setting its flag and then
    // looking at the head before it sleeps: one of the two always sees the other.
    bool publish() {
        head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_seq_cst);
        return writerAsleep_.load(std::memory_order_seq_cst);
    }
    // Frame thread: open(), a copy of `frame`, publish(). Null when there is no room; otherwise
    // whether the writer must be woken.
    std::optional<bool> push(const FrameChanges& in) {
        FrameBuffer* frame = open();
        if (!frame) return std::nullopt;
        frame->clearAll = in.clearAll;
        frame->keys = in.keys;
        frame->changes.assign(in.changes, in.changes + in.count);
        if (!in.texts.empty()) frame->texts.assign(in.texts);
        return publish();
    }

    // Writer thread: frames [begin(), end()) are published and not yet released.
    uint64_t begin() const { return tail_.load(std::memory_order_relaxed); }
    uint64_t end() const { return head_.load(std::memory_order_acquire); }
    const FrameBuffer& frame(uint64_t n) const { return buffers_[n % kFrames].frame; }
    // Writer thread: frames before `end` are done with and may be filled again.
    void release(uint64_t end) { tail_.store(end, std::memory_order_release); }
    // Writer thread: about to sleep (true) or awake again (false).
    void setWriterAsleep(bool asleep) { writerAsleep_.store(asleep, std::memory_order_seq_cst); }

    // Any thread: whether frames wait for the writer.
    bool hasWork() const { return head_.load(std::memory_order_seq_cst) != tail_.load(std::memory_order_relaxed); }

private:
    static constexpr size_t kCacheLine = 64;
    // prepare() asks for the lines of at most this many changes: a frame that wrote thousands of keys
    // once (a first start, a wipe) does not make every later frame ask for all of them.
    static constexpr size_t kMostChangesAskedFor = 256;

    // A frame's header on lines of its own, so that filling one frame never takes a line from under
    // the writer reading another.
    struct alignas(kCacheLine) Buffer {
        FrameBuffer frame;
    };
    std::array<Buffer, kFrames> buffers_;
    // The frame thread's line (the writer sets its flag only when it falls asleep or wakes).
    alignas(kCacheLine) std::atomic<uint64_t> head_ = 0;
    std::atomic<bool> writerAsleep_ = false;
    uint64_t tailSeen_ = 0; // the tail at the frame thread's last look: the ring has at least that much room
    // The writer's line.
    alignas(kCacheLine) std::atomic<uint64_t> tail_ = 0;
};

} // namespace grumb
