#include "platform/key_names.h"

#include "platform/frame_changes.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace grumb {

KeyNames::Place KeyNames::placeOf(uint32_t id) {
    // Block b starts at id kFirstBlock * (2^b - 1): b is the top bit of id / kFirstBlock + 1.
    const uint64_t scaled = static_cast<uint64_t>(id) / kFirstBlock + 1;
    size_t block = 0;
    while ((scaled >> (block + 1)) != 0) ++block;
    const uint64_t start = static_cast<uint64_t>(kFirstBlock) * ((uint64_t{1} << block) - 1);
    return {block, static_cast<size_t>(id - start)};
}

std::string_view KeyNames::add(std::string_view key, uint32_t& id) {
    // A billion keys would take a hundred gigabytes of store: memory runs out long before.
    if (count_ >= FrameChange::kMaxKeys) throw std::length_error("too many profile keys");
    if (key.size() > textRoom_) {
        const size_t size = std::max(kTextChunk, key.size());
        texts_.push_back(std::make_unique<char[]>(size));
        textEnd_ = texts_.back().get();
        textRoom_ = size;
    }
    if (!key.empty()) std::memcpy(textEnd_, key.data(), key.size());
    const std::string_view text(textEnd_, key.size());
    textEnd_ += key.size();
    textRoom_ -= key.size();

    id = count_;
    const Place place = placeOf(id);
    if (!blocks_[place.block])
        blocks_[place.block] = std::make_unique<std::string_view[]>(size_t{kFirstBlock} << place.block);
    blocks_[place.block][place.offset] = text;
    ++count_;
    return text;
}

} // namespace grumb
