/*
 * Runs picture jobs one at a time on a thread started by the first submit. Jobs pass from queued_
 * through run to finished_, where take picks them up along with ownership of their surfaces.
 * mutex_ guards both queues and the two flags; wake_ announces work or shutdown, idle_ that
 * nothing is queued or in hand.
 */
#include "render/picture_worker.h"

#include "render/picture_raster.h"

#include <system_error>

namespace grumb {

PictureWorker::~PictureWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Jobs not yet begun are dropped; one in progress runs to its end before the join returns.
        queued_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    // With the thread joined nobody else touches finished_, so no lock is needed to free the
    // surfaces never taken.
    for (const Done& done : finished_)
        if (done.surface) SDL_FreeSurface(done.surface);
}

bool PictureWorker::submit(const Job& job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                return false; // no thread to be had: the caller rasterises in the frame
            }
        }
        queued_.push_back(job);
    }
    wake_.notify_one();
    return true;
}

bool PictureWorker::take(Done& done) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (finished_.empty()) return false;
    done = finished_.front();
    finished_.pop_front();
    return true;
}

void PictureWorker::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queued_.empty() && !busy_; });
}

void PictureWorker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (stopping_) return;
        const Job job = queued_.front();
        queued_.pop_front();
        // Set under the same lock as the pop, so waitIdle cannot mistake an emptied queue for
        // finished work.
        busy_ = true;
        // Rasterising happens unlocked, so submit and take do not wait for it.
        lock.unlock();
        SDL_Surface* surface = inTextureFormat(
            rasterisePicture(job.bytes, job.svg, job.width, job.height, job.stretch, job.naturalW, job.naturalH));
        if (surface && job.bakedAlpha < 255) multiplyAlpha(surface, job.bakedAlpha);
        lock.lock();
        finished_.push_back({job.id, surface});
        busy_ = false;
        if (queued_.empty()) idle_.notify_all();
    }
}

} // namespace grumb
