// The frame thread's hand-over to the profile writer: key texts by id, and the ring of frames.

#include "platform/change_ring.h"
#include "platform/key_names.h"

#include <gtest/gtest.h>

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

// Fills a frame with `count` int changes of keys `first`, `first + 1`, ...
void fill(FrameBuffer& frame, uint32_t first, uint32_t count) {
    for (uint32_t n = 0; n < count; ++n) frame.changes.emplace_back(first + n, ChangeKind::Int, n);
}

TEST(ChangeRing, HoldsAsManyFramesAsItHasAndReusesThemOnceReleased) {
    ChangeRing ring(16, 64);
    for (uint64_t n = 0; n < ChangeRing::kFrames; ++n) {
        FrameBuffer* frame = ring.open();
        ASSERT_NE(frame, nullptr) << n;
        // Frame n starts at key n * 10, which lets later checks tell frames apart: the third one
        // begins with key 20.
        fill(*frame, static_cast<uint32_t>(n * 10), 3);
        EXPECT_FALSE(ring.publish()) << "an awake writer needs no wake-up";
    }
    EXPECT_EQ(ring.open(), nullptr) << "every frame waits for the writer";
    EXPECT_TRUE(ring.hasWork());

    ASSERT_EQ(ring.end() - ring.begin(), ChangeRing::kFrames);
    EXPECT_EQ(ring.frame(ring.begin() + 2).changes.front().key(), 20u) << "frames are read in the order published";
    // The bound is exclusive: this frees the two oldest frames and leaves the third as the new
    // beginning.
    ring.release(ring.begin() + 2);
    FrameBuffer* reused = ring.open();
    ASSERT_NE(reused, nullptr);
    EXPECT_TRUE(reused->changes.empty()) << "a reused frame starts empty";
    fill(*reused, 80, 1);
    ring.publish();
    ring.release(ring.end());
    EXPECT_FALSE(ring.hasWork());

    ring.setWriterAsleep(true);
    ring.open();
    EXPECT_TRUE(ring.publish()) << "a sleeping writer must be woken";
}

TEST(ChangeRing, AWriterOnItsOwnThreadReadsEveryFrameWhole) {
    ChangeRing ring(64, 64);
    constexpr uint32_t kFrames = 5000;
    // Only the writer thread touches `seen` until `join`, and the test reads it afterwards, so it
    // needs no lock.
    std::vector<uint32_t> seen;
    std::thread writer([&] {
        while (seen.size() < kFrames) {
            // Taken once per pass, so that the frames read and the frames released are the same
            // range; those published meanwhile wait for the next pass.
            const uint64_t end = ring.end();
            for (uint64_t n = ring.begin(); n != end; ++n) {
                const FrameBuffer& frame = ring.frame(n);
                // Each frame lists its number as many times as it has changes.
                for (const FrameChange& change : frame.changes)
                    if (change.key() != frame.changes.front().key() || frame.changes.size() != 1 + change.key() % 40)
                        return;
                seen.push_back(frame.changes.front().key());
            }
            // Must follow the reading, because the producer may reopen and overwrite released
            // frames at once.
            ring.release(end);
            std::this_thread::yield();
        }
    });
    // The counter advances only after a publish, so a full ring makes the loop retry the same
    // number and no frame is skipped.
    for (uint32_t frame = 0; frame < kFrames;) {
        FrameBuffer* buffer = ring.open();
        if (!buffer) {
            std::this_thread::yield();
            continue;
        }
        // Frame 83 gets 83 % 40 + 1 = 4 changes, all with key 83, so the reader can check the
        // length against the key.
        for (uint32_t n = 0; n <= frame % 40; ++n) buffer->changes.emplace_back(frame, ChangeKind::Float, n);
        ring.publish();
        ++frame;
    }
    writer.join();
    ASSERT_EQ(seen.size(), kFrames) << "a frame was read torn";
    // Together with the size, this proves that no frame was lost, repeated or swapped.
    for (uint32_t n = 0; n < kFrames; ++n) ASSERT_EQ(seen[n], n);
}

} // namespace
} // namespace grumb
