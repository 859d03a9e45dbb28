#pragma once

#include "platform/profile_store.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace grumb {

class Log;

// A frame's changes as one self-contained record: the keys by their text, so that a record is
// understood by a later run of the game, whose key ids differ.
void encodeJournalRecord(const FrameChanges& frame, std::string& out);
// The changes of a record; false (and `batch` unspecified) when the record is cut short or not one.
bool decodeJournalRecord(std::string_view record, StoreBatch& batch);

// A backend that hands every frame's changes to another backend and, at the same moment, writes
// them as one journal record to `sink`. Where copying the whole profile file to safe storage takes
// too long to do every frame (the browser's IndexedDB), the sink stores only what the frame changed,
// and the next start applies the records the last copy of the file misses (applyJournal).
class JournalingBackend final : public StoreBackend {
public:
    using Sink = std::function<void(std::string_view record)>;
    JournalingBackend(std::unique_ptr<StoreBackend> inner, Sink sink);

    std::vector<std::pair<std::string, StoredValue>> loadAll() override { return inner_->loadAll(); }
    void submit(StoreBatch batch) override;
    bool submitFrame(const FrameChanges& frame) override;
    void drain() override { inner_->drain(); }
    bool close() override { return inner_->close(); }
    bool saveFailing() const override { return inner_->saveFailing(); }
    uint64_t commitCount() const override { return inner_->commitCount(); }

private:
    std::unique_ptr<StoreBackend> inner_;
    Sink sink_;
    std::string record_; // reused every frame
};

// Applies journal records, in order, to the SQLite profile at `path` (made when missing) and closes
// it again. A record that cannot be read is skipped with a log line; the others still apply. False
// (and `error` set) when the profile cannot be opened or the changes not committed.
bool applyJournal(const std::filesystem::path& path, const std::vector<std::string>& records, Log& log,
                  std::string& error);

} // namespace grumb
