#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>

namespace grumb {

// Rasterises pictures on a thread of its own, so that a frame that needs a picture at a new size
// never waits for it: the frame draws a size it has meanwhile, and the cache turns the finished
// pixels into a texture (which only the frame's thread may make) at the start of a later frame.
// The thread starts with the first job and ends with the worker.
class PictureWorker {
public:
    struct Job {
        std::uint64_t id = 0;
        std::string_view bytes; // the file's content, kept alive by the cache until the job is taken back
        bool svg = false;
        int width = 0;
        int height = 0;
        bool stretch = false;
        float naturalW = 0.0f;
        float naturalH = 0.0f;
        Uint8 bakedAlpha = 255;
    };
    struct Done {
        std::uint64_t id = 0;
        SDL_Surface* surface = nullptr; // null when the picture could not be decoded; the taker frees it
    };

    PictureWorker() = default;
    ~PictureWorker();
    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;

    // False, with nothing queued, when no thread can be started.
    bool submit(const Job& job);
    // A finished job, oldest first; false when none is finished.
    bool take(Done& done);
    // Waits until every submitted job is finished (a screenshot that must show exact sizes, a test).
    void waitIdle();

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queued_;
    std::deque<Done> finished_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace grumb
