#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace grumb {

// What the profile keeps of the opening that runs, so that a game closed or killed in the middle
// resumes it at the next start and grants each of its items exactly once. The opening controller
// writes it in its late step, in the same frame's transaction as the payment or claim that started
// the opening and as every grant, and removes it in the frame its summary closes.
struct OpeningRecord {
    static constexpr size_t kPickSlots = 5;
    static constexpr size_t kPointSlots = 7;
    static constexpr size_t kCapsuleAmounts = 4;
    // Where the opening came from, as far as its end depends on it.
    static constexpr int kAnySource = 0;
    static constexpr int kTrophyRoad = 1; // the road's milestone moves on when the opening ends

    int serial = 0; // counts the openings of the profile; tells one opening from the next
    int kind = 0;   // 1 box, 2 big box, 3 mega box, 4 capsule; 0: only coins left to credit
    int source = kAnySource;
    int stage = 0;       // the opening's stage (counts down to the summary)
    int left = 0;        // items still to show
    int roomMade = 0;    // 1 once a mega box has made room for its reward item
    float roll = 0.0f;   // the kind roll (the capsule's reward roll)
    float reward = 0.0f; // the reward kind
    float coins = 0.0f;  // the opening's coins, shown and not yet credited
    float finalPost = 0.0f;
    float itemPoints = 0.0f;                 // points of the power-point item on screen
    float itemBase = 0.0f;                   // its fighter's received points before that item's count-up began
    std::array<int, kPickSlots> picked{};    // the fighter of each power-point item: roster index + 1, 0 = none
    std::array<float, kPointSlots> points{}; // the points each item revealed so far gave
    int prize = 0; // the new fighter or star fighter this opening granted: roster index + 1, 0 = none
    std::array<float, kCapsuleAmounts> capsule{}; // the capsule's coin, gem, doubler and point amounts

    bool operator==(const OpeningRecord&) const = default;

    // The record as one line of whole numbers (floats by their bits, so they come back exactly).
    // `out` keeps its capacity, so writing a record allocates nothing once it has grown.
    void writeTo(std::string& out) const;
    // The record from such a line; nothing when the line is not one (a damaged profile).
    static std::optional<OpeningRecord> read(std::string_view line);
};

} // namespace grumb
