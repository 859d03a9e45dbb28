// The frame thread's hand-over to the profile writer: key texts by id, and the ring of frames.

#include "platform/change_ring.h"
#include "platform/key_names.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace grumb {
namespace {

TEST(KeyNames, GivesIdsInOrderAndKeepsEveryTextInPlaceAsKeysAreAdded) {
    KeyNames names;
    // Starting at 99 shows that `add` writes the 0 itself.
    uint32_t id = 99;
    const std::string_view empty = names.add("", id);
    EXPECT_EQ(id, 0u);
    EXPECT_TRUE(empty.empty());
    const std::string_view first = names.add("НачалВоин_1Activate", id);
    EXPECT_EQ(id, 1u);
    // Enough keys to fill several index blocks and text chunks, and one key larger than a chunk.
    std::vector<std::string> keys;
    for (int n = 0; n < 20000; ++n) keys.push_back("Point" + std::to_string(n) + "GP4Free");
    keys.push_back(std::string(40000, 'k'));
    for (const std::string& key : keys) names.add(key, id);
    // The empty text and the first key took ids 0 and 1, so 20001 more keys make 20003 entries,
    // and the last id is 20002.
    EXPECT_EQ(names.size(), keys.size() + 2);
    EXPECT_EQ(id, keys.size() + 1);

    EXPECT_EQ(first.data(), names[1].data()) << "a text never moves";
    EXPECT_EQ(names[1], "НачалВоин_1Activate");
    EXPECT_EQ(names[0], "");
    for (size_t n = 0; n < keys.size(); ++n) ASSERT_EQ(names[static_cast<uint32_t>(n + 2)], keys[n]) << n;
}

// A frame of `count` int changes of keys `first`, `first + 1`, ..., built in `changes`.
FrameChanges frameOf(std::vector<FrameChange>& changes, uint32_t first, uint32_t count) {
    changes.clear();
    for (uint32_t n = 0; n < count; ++n) changes.emplace_back(first + n, ChangeKind::Int, n);
    FrameChanges frame;
    frame.changes = changes.data();
    frame.count = changes.size();
    return frame;
}

TEST(ChangeRing, HoldsAsManyFramesAsItHasAndReusesThemOnceReleased) {
    ChangeRing ring(16, 64);
    std::vector<FrameChange> changes;
    for (uint64_t n = 0; n < ChangeRing::kFrames; ++n)
        EXPECT_EQ(ring.push(frameOf(changes, static_cast<uint32_t>(n * 10), 3)), false)
            << "frame " << n << ": an awake writer needs no wake-up";
    EXPECT_EQ(ring.open(), nullptr) << "every frame waits for the writer";
    EXPECT_EQ(ring.push(frameOf(changes, 0, 1)), std::nullopt);
    EXPECT_TRUE(ring.hasWork());

    ASSERT_EQ(ring.end() - ring.begin(), ChangeRing::kFrames);
    EXPECT_EQ(ring.frame(ring.begin() + 2).changes.front().key(), 20u) << "frames are read in the order published";
    ring.release(ring.begin() + 2);
    FrameBuffer* reused = ring.open();
    ASSERT_NE(reused, nullptr);
    EXPECT_TRUE(reused->changes.empty()) << "a reused frame starts empty";
    reused->changes.emplace_back(80, ChangeKind::Int, 1);
    ring.publish();
    ring.release(ring.end());
    EXPECT_FALSE(ring.hasWork());

    ring.setWriterAsleep(true);
    EXPECT_FALSE(ring.hasWork()) << "nothing came before the writer fell asleep";
    EXPECT_EQ(ring.push(frameOf(changes, 90, 1)), true) << "a sleeping writer must be woken";
}

// Pushes `frames` frames from this thread while `writer` reads them on its own. Frame n lists its
// number 1 + n % 40 times and, every third frame, a text naming it; `paused` says after which
// frames the frame thread waits a little, long enough for the writer to fall asleep.
template <typename Writer, typename Paused>
void pushNumberedFrames(ChangeRing& ring, uint32_t frames, Paused paused, Writer wake) {
    std::vector<FrameChange> changes;
    std::string texts;
    for (uint32_t n = 0; n < frames;) {
        changes.clear();
        texts.clear();
        for (uint32_t c = 0; c <= n % 40; ++c) changes.emplace_back(n, ChangeKind::Float, c);
        if (n % 3 == 0) changes.emplace_back(n, ChangeKind::String, appendFrameText(texts, std::to_string(n)));
        FrameChanges frame;
        frame.changes = changes.data();
        frame.count = changes.size();
        frame.texts = texts;
        const std::optional<bool> asleep = ring.push(frame);
        if (!asleep) {
            std::this_thread::yield();
            continue;
        }
        if (*asleep) wake();
        if (paused(n)) std::this_thread::sleep_for(std::chrono::microseconds(50));
        ++n;
    }
}

// Whether `frame` is frame `n` whole, as pushNumberedFrames made it.
bool isWholeFrame(const FrameBuffer& frame, uint32_t n) {
    const size_t numbers = 1 + n % 40;
    if (frame.changes.size() != numbers + (n % 3 == 0 ? 1 : 0)) return false;
    for (size_t c = 0; c < numbers; ++c)
        if (frame.changes[c].key() != n || frame.changes[c].bits() != c) return false;
    if (n % 3 != 0) return frame.texts.empty();
    return frameText(frame.texts, frame.changes.back()) == std::to_string(n);
}

TEST(ChangeRing, AWriterOnItsOwnThreadReadsEveryFrameWholeOnceAndInOrder) {
    ChangeRing ring(64, 64);
    constexpr uint32_t kFrames = 20000;
    uint32_t next = 0;
    bool whole = true;
    std::thread writer([&] {
        while (whole && next < kFrames) {
            const uint64_t end = ring.end();
            for (uint64_t n = ring.begin(); n != end && whole; ++n) whole = isWholeFrame(ring.frame(n), next++);
            ring.release(end);
            std::this_thread::yield();
        }
    });
    pushNumberedFrames(
        ring, kFrames, [](uint32_t) { return false; }, [] {});
    writer.join();
    EXPECT_TRUE(whole) << "frame " << next - 1 << " was read torn or out of order";
    EXPECT_EQ(next, kFrames);
}

// The writer's sleep as the profile's writer does it: flag, look at the ring, wait on a condition
// the frame thread signals only when push() says the writer sleeps. A wake-up that either side
// misses leaves frames waiting while the writer sleeps; the writer's wait is bounded so that the
// test sees such a frame instead of hanging.
TEST(ChangeRing, AWriterThatFallsAsleepBetweenFramesIsAlwaysWokenForTheNext) {
    ChangeRing ring(64, 64);
    constexpr uint32_t kFrames = 4000;
    std::mutex mutex;
    std::condition_variable wake;
    uint32_t next = 0;
    bool whole = true;
    int sleeps = 0;
    int missed = 0;
    std::thread writer([&] {
        while (whole && next < kFrames) {
            const uint64_t end = ring.end();
            for (uint64_t n = ring.begin(); n != end && whole; ++n) whole = isWholeFrame(ring.frame(n), next++);
            ring.release(end);
            if (next == kFrames) break;
            if (missed > 0) continue; // once is enough: read on without sleeping
            std::unique_lock lock(mutex);
            ring.setWriterAsleep(true);
            while (!ring.hasWork()) {
                ++sleeps;
                const bool timedOut = wake.wait_for(lock, std::chrono::seconds(2)) == std::cv_status::timeout;
                if (timedOut && ring.hasWork()) ++missed;
            }
            ring.setWriterAsleep(false);
        }
    });
    // Pauses after most frames let the writer fall asleep again and again; runs of frames in between
    // find it awake or falling asleep.
    pushNumberedFrames(
        ring, kFrames, [](uint32_t n) { return n % 8 != 7; },
        [&] {
            std::lock_guard lock(mutex);
            wake.notify_one();
        });
    writer.join();
    EXPECT_TRUE(whole) << "frame " << next - 1 << " was read torn or out of order";
    EXPECT_EQ(next, kFrames);
    EXPECT_EQ(missed, 0) << "the writer slept through waiting frames";
    EXPECT_GT(sleeps, 100) << "the writer hardly ever fell asleep: the hand-shake went untested";
}

} // namespace
} // namespace grumb
