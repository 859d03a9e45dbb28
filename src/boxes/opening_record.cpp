/*
 * Turns the record of a running opening into one line of text and back. The line is a row of
 * decimal integers with single spaces between them, starting with the layout number; floats go in
 * as their bit patterns, so no digits are lost to rounding. Reading checks the numbers against
 * their ranges and gives back no record at all if one of them fails.
 */
#include "boxes/opening_record.h"

#include "base/float_bits.h"

#include <charconv>
#include <cstdint>

namespace grumb {

namespace {

// The first number of every line, so that a later layout can tell an older one apart.
constexpr int64_t kLayout = 1;

class LineWriter {
public:
    explicit LineWriter(std::string& out) : out_(out) { out_.clear(); }
    void add(int64_t value) {
        // The longest int64_t has 20 characters with its sign, so the buffer is big enough for any
        // value.
        std::array<char, 24> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        if (!out_.empty()) out_.push_back(' ');
        out_.append(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
    }
    void add(float value) { add(static_cast<int64_t>(floatBits(value))); }

private:
    std::string& out_;
};

class LineReader {
public:
    explicit LineReader(std::string_view line) : rest_(line) {}
    // The first failure sticks and later reads do nothing, so the caller can read the whole line
    // and ask `done` once at the end. Exactly one space must stand between numbers: from_chars
    // skips no blanks, so a double space fails.
    bool read(int64_t& value) {
        if (!ok_) return false;
        if (!first_) {
            if (rest_.empty() || rest_.front() != ' ') return ok_ = false;
            rest_.remove_prefix(1);
        }
        first_ = false;
        const auto result = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
        if (result.ec != std::errc() || result.ptr == rest_.data()) return ok_ = false;
        rest_.remove_prefix(static_cast<size_t>(result.ptr - rest_.data()));
        return true;
    }
    void read(int& value, int lo, int hi) {
        int64_t v = 0;
        if (!read(v)) return;
        if (v < lo || v > hi) {
            ok_ = false;
            return;
        }
        value = static_cast<int>(v);
    }
    void read(float& value) {
        int64_t v = 0;
        if (!read(v)) return;
        if (v < 0 || v > static_cast<int64_t>(UINT32_MAX)) {
            ok_ = false;
            return;
        }
        // Stored before it is tested, so a failed read can leave a bad value behind. NaN fails the
        // first test and infinity the second, as infinity minus itself is not 0.
        value = floatFromBits(static_cast<uint32_t>(v));
        // Every amount the game keeps is a finite number of at least 0.
        if (!(value >= 0.0f) || value - value != 0.0f) ok_ = false;
    }
    bool done() const { return ok_ && rest_.empty(); }

private:
    std::string_view rest_;
    bool ok_ = true;
    bool first_ = true;
};

constexpr int kMaxFighter = 45; // roster index + 1
constexpr int kMaxStage = 8;

} // namespace

void OpeningRecord::writeTo(std::string& out) const {
    LineWriter w(out);
    w.add(kLayout);
    // The cast picks the integer overload; a plain int would convert equally well to either one
    // and not compile.
    for (int v : {serial, kind, source, stage, left, roomMade}) w.add(static_cast<int64_t>(v));
    for (float v : {roll, reward, coins, finalPost, itemPoints, itemBase}) w.add(v);
    for (int v : picked) w.add(static_cast<int64_t>(v));
    for (float v : points) w.add(v);
    w.add(static_cast<int64_t>(prize));
    for (float v : capsule) w.add(v);
}

// The fields must be read in the order `writeTo` adds them, as nothing in the line names them.
std::optional<OpeningRecord> OpeningRecord::read(std::string_view line) {
    LineReader r(line);
    int layout = 0;
    r.read(layout, static_cast<int>(kLayout), static_cast<int>(kLayout));
    OpeningRecord rec;
    r.read(rec.serial, 0, 1'000'000'000);
    r.read(rec.kind, 0, 4);
    r.read(rec.source, kAnySource, kTrophyRoad);
    r.read(rec.stage, -1, kMaxStage);
    r.read(rec.left, -1, static_cast<int>(kPickSlots) + 1);
    r.read(rec.roomMade, 0, 1);
    for (float* v : {&rec.roll, &rec.reward, &rec.coins, &rec.finalPost, &rec.itemPoints, &rec.itemBase}) r.read(*v);
    for (int& v : rec.picked) r.read(v, 0, kMaxFighter);
    for (float& v : rec.points) r.read(v);
    r.read(rec.prize, 0, kMaxFighter);
    for (float& v : rec.capsule) r.read(v);
    if (!r.done()) return std::nullopt;
    return rec;
}

} // namespace grumb
