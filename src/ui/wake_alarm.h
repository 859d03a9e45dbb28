#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace grumb {

class Controller;

// What resting controllers wait for (see `Controller::restOn`): words of memory their steps read,
// such as another controller's field, a watch group's change count or the language. The alarm keeps
// each word's value from the start of the frame in which the first of its controllers went to rest
// (when it did not take them then, it rings once more at the next frame and takes them); once one
// has moved, the scene wakes all of them before the next update pass. Made by `Scene::makeAlarm`
// and kept as long as the scene.
class WakeAlarm {
public:
    WakeAlarm() = default;
    WakeAlarm(const WakeAlarm&) = delete;
    WakeAlarm& operator=(const WakeAlarm&) = delete;

    // Adds a word to watch. It must stay where it is while the scene runs: a field of a controller
    // that is never removed, a store's change count.
    template <typename T> void watch(const T& value) {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(uint64_t));
        words_.push_back({&value, static_cast<uint32_t>(sizeof(T)), read(&value, sizeof(T))});
    }

    // How many controllers rest on it now.
    size_t resting() const { return sleepers_.size(); }

private:
    friend class Scene;
    struct Word {
        const void* address;
        uint32_t size;
        uint64_t seen;
    };
    static uint64_t read(const void* address, uint32_t size) {
        uint64_t value = 0;
        std::memcpy(&value, address, size);
        return value;
    }
    bool moved() const {
        for (const Word& w : words_)
            if (read(w.address, w.size) != w.seen) return true;
        return false;
    }
    void capture() {
        for (Word& w : words_) w.seen = read(w.address, w.size);
    }

    std::vector<Word> words_;
    std::vector<Controller*> sleepers_;
    uint64_t takenAt_ = ~0ULL; // the scene's ring at which the words were last taken
    bool unsure_ = false;      // a controller rested without words taken that frame: ring next frame
    bool wanted_ = false;      // take the words at the next ring
};

} // namespace grumb
