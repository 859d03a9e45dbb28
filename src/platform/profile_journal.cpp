/*
 * Turns the changes of a frame or batch into byte records and back, so that a profile can be
 * brought up to date by replaying them. Two encoders write one shared layout, from the store's
 * compact frame form and from a batch with owned strings, and a single decoder reads it, so a
 * change to the layout must be made in all three. The journaling backend passes changes to its
 * inner backend and gives the sink the matching record. Replay decodes records in order, submits
 * each as a batch to a SQLite backend and learns from closing it whether the changes were
 * committed.
 */
#include "platform/profile_journal.h"

#include "base/float_bits.h"
#include "platform/change_ring.h"
#include "platform/key_names.h"
#include "platform/log.h"
#include "platform/sqlite_store_backend.h"

#include <cstring>
#include <fmt/format.h>

namespace grumb {

namespace {

// A record: one byte of flags (1: every key was deleted first), then each change as its kind (one
// byte, ChangeKind), the key's length and bytes, and for an int or float its 32 bits, for a string
// its length and bytes. Numbers are four bytes, little end first.
constexpr uint8_t kClearAll = 1;

// Shifting out each byte keeps the layout independent of the machine's byte order: 300 (0x12C) is
// written as 2C 01 00 00.
void putNumber(std::string& out, uint32_t n) {
    const char bytes[4] = {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF),
                           static_cast<char>(n >> 16 & 0xFF), static_cast<char>(n >> 24 & 0xFF)};
    out.append(bytes, 4);
}

void putText(std::string& out, std::string_view text) {
    putNumber(out, static_cast<uint32_t>(text.size()));
    out.append(text);
}

// Consumes the record from the front, checking the remaining size before each read. A failed
// text() may already have taken the length, so the caller must give up the record after any false.
class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}
    bool done() const { return data_.empty(); }
    bool byte(uint8_t& b) {
        if (data_.empty()) return false;
        b = static_cast<uint8_t>(data_.front());
        data_.remove_prefix(1);
        return true;
    }
    bool number(uint32_t& n) {
        if (data_.size() < 4) return false;
        n = 0;
        // Starts at the highest byte: 2C 01 00 00 gives 0, 0, 1, then 1 << 8 | 0x2C = 300. The
        // cast to uint8_t stops a negative char from setting the upper bits.
        for (int i = 3; i >= 0; --i) n = n << 8 | static_cast<uint8_t>(data_[static_cast<size_t>(i)]);
        data_.remove_prefix(4);
        return true;
    }
    bool text(std::string& out) {
        uint32_t size = 0;
        // The length is compared with what is left before anything is copied, so a damaged length
        // cannot cause a huge allocation. Length 0 is valid and gives an empty string.
        if (!number(size) || data_.size() < size) return false;
        out.assign(data_.substr(0, size));
        data_.remove_prefix(size);
        return true;
    }

private:
    std::string_view data_;
};

void encodeBatch(const StoreBatch& batch, std::string& out) {
    out.clear();
    out.push_back(static_cast<char>(batch.clearAll ? kClearAll : 0));
    for (const StoreChange& change : batch.changes) {
        // A change without a value is a deletion, written as kind and key only.
        if (!change.value) {
            out.push_back(static_cast<char>(ChangeKind::Erase));
            putText(out, change.key);
            continue;
        }
        const StoredValue& value = *change.value;
        switch (value.kind) {
        case ValueKind::Int:
            out.push_back(static_cast<char>(ChangeKind::Int));
            putText(out, change.key);
            putNumber(out, static_cast<uint32_t>(value.i));
            break;
        case ValueKind::Float:
            out.push_back(static_cast<char>(ChangeKind::Float));
            putText(out, change.key);
            putNumber(out, floatBits(value.f));
            break;
        case ValueKind::String:
            out.push_back(static_cast<char>(ChangeKind::String));
            putText(out, change.key);
            putText(out, value.s);
            break;
        }
    }
}

} // namespace

// Setting int "hp" to 300 gives flags 00, kind 00, length 02 00 00 00, the bytes of "hp", then 2C
// 01 00 00.
void encodeJournalRecord(const FrameChanges& frame, std::string& out) {
    out.clear();
    out.push_back(static_cast<char>(frame.clearAll ? kClearAll : 0));
    for (size_t n = 0; n < frame.count; ++n) {
        const FrameChange& change = frame.changes[n];
        out.push_back(static_cast<char>(change.kind()));
        putText(out, (*frame.keys)[change.key()]);
        switch (change.kind()) {
        case ChangeKind::Int:
        case ChangeKind::Float:
            // The bits already hold the int or the float's pattern, so these are the same four
            // bytes encodeBatch writes.
            putNumber(out, change.bits());
            break;
        case ChangeKind::String:
            // Here the bits are only an offset into this frame's texts, so the text itself must go
            // into the record.
            putText(out, frameText(frame.texts, change));
            break;
        case ChangeKind::Erase:
            break;
        }
    }
}

bool decodeJournalRecord(std::string_view record, StoreBatch& batch) {
    batch = StoreBatch{};
    Reader in(record);
    uint8_t flags = 0;
    // An empty record has no flags byte and fails, as does one with an unknown flag set.
    if (!in.byte(flags) || (flags & ~kClearAll) != 0) return false;
    batch.clearAll = (flags & kClearAll) != 0;
    while (!in.done()) {
        uint8_t kind = 0;
        StoreChange change;
        if (!in.byte(kind) || !in.text(change.key)) return false;
        StoredValue value;
        uint32_t bits = 0;
        switch (static_cast<ChangeKind>(kind)) {
        case ChangeKind::Int:
            if (!in.number(bits)) return false;
            value.kind = ValueKind::Int;
            value.i = static_cast<int32_t>(bits);
            change.value = std::move(value);
            break;
        case ChangeKind::Float:
            if (!in.number(bits)) return false;
            value.kind = ValueKind::Float;
            value.f = floatFromBits(bits);
            change.value = std::move(value);
            break;
        case ChangeKind::String:
            value.kind = ValueKind::String;
            if (!in.text(value.s)) return false;
            change.value = std::move(value);
            break;
        case ChangeKind::Erase:
            // The value stays empty, which marks the key as deleted.
            break;
        default:
            return false;
        }
        batch.changes.push_back(std::move(change));
    }
    return true;
}

JournalingBackend::JournalingBackend(std::unique_ptr<StoreBackend> inner, Sink sink)
    : inner_(std::move(inner)), sink_(std::move(sink)) {}

void JournalingBackend::submit(StoreBatch batch) {
    // Must come before the move below, which gives the batch away.
    encodeBatch(batch, record_);
    inner_->submit(std::move(batch));
    sink_(record_);
}

bool JournalingBackend::submitFrame(const FrameChanges& frame) {
    // The frame goes into the inner backend's ring as the store itself would put it there; the
    // journal gets it only once the inner backend has taken it, so both see the same frames.
    if (ChangeRing* ring = inner_->changeRing()) {
        const std::optional<bool> wake = ring->push(frame);
        // An empty result means the ring did not take the frame, so nothing is journaled and the
        // caller gets false.
        if (!wake) return false;
        if (*wake) inner_->wakeWriter();
    } else if (!inner_->submitFrame(frame)) {
        return false;
    }
    encodeJournalRecord(frame, record_);
    // The sink gets a view of a buffer that the next submit overwrites, so it must copy what it
    // keeps.
    sink_(record_);
    return true;
}

bool applyJournal(const std::filesystem::path& path, const std::vector<std::string>& records, Log& log,
                  std::string& error) {
    ProfileOpenResult opened = openSqliteProfile(path, log);
    if (!opened.backend) {
        error = opened.error;
        return false;
    }
    for (const std::string& notice : opened.notices) log.warning(notice);
    size_t skipped = 0;
    for (const std::string& record : records) {
        StoreBatch batch;
        if (!decodeJournalRecord(record, batch)) {
            ++skipped;
            continue;
        }
        // Reached only after the whole record has decoded, so a damaged one applies none of its
        // changes.
        opened.backend->submit(std::move(batch));
    }
    if (skipped)
        log.warning(fmt::format("profile journal: {} of {} records could not be read", skipped, records.size()));
    // submit() reports nothing, so a failed commit shows only here. Skipped records alone do not
    // make the result false.
    if (!opened.backend->close()) {
        error = "the journal's changes could not be committed to " + path.string();
        return false;
    }
    return true;
}

} // namespace grumb
