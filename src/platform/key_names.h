#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace grumb {

// The text of every key a profile store has seen, by a dense id given in order of first sight. Only
// the frame thread adds keys; the writer thread reads the texts of ids handed to it while keys are
// being added, so neither a text nor its place in the index ever moves once written. The writer thus
// never reads the memory the frame thread writes values into.
class KeyNames {
public:
    KeyNames() = default;
    KeyNames(const KeyNames&) = delete;
    KeyNames& operator=(const KeyNames&) = delete;

    // Copies `key` and gives it the next id. The returned view stays valid for the table's lifetime.
    std::string_view add(std::string_view key, uint32_t& id);
    // The text of an id returned by add(); from any thread that was handed the id after it was added.
    std::string_view operator[](uint32_t id) const {
        const Place place = placeOf(id);
        return blocks_[place.block][place.offset];
    }
    size_t size() const { return count_; }

private:
    // Index block b holds kFirstBlock << b ids, so 26 blocks cover every 32-bit id and a block,
    // once made, never moves.
    static constexpr uint32_t kFirstBlock = 64;
    static constexpr size_t kBlocks = 26;
    static constexpr size_t kTextChunk = 16 * 1024;
    struct Place {
        size_t block;
        size_t offset;
    };
    static Place placeOf(uint32_t id);

    std::array<std::unique_ptr<std::string_view[]>, kBlocks> blocks_;
    std::vector<std::unique_ptr<char[]>> texts_; // chunks of key bytes, only added to
    char* textEnd_ = nullptr;
    size_t textRoom_ = 0;
    uint32_t count_ = 0;
};

} // namespace grumb
