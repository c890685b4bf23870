/*
 * Shares a job's numbered bands among threads that claim them through one atomic word. RunErased
 * publishes the job, wakes workers, and claims bands itself through the same Drain that WorkerLoop
 * uses. It returns only once done_ has counted every band, so the caller's job object outlives all
 * calls to it.
 */
#include "engine/render/RasterBandWorkers.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

RasterBandWorkers::RasterBandWorkers(int threads) {
    int workers = std::max(0, threads - 1);
    workers_.reserve(workers);
    for (int i = 0; i < workers; ++i) {
        try {
            workers_.emplace_back([this] { WorkerLoop(); });
        } catch (const std::system_error& e) {
            // Fewer threads draw the same picture, only slower.
            Log::Warning("Renderer: drawing on " + std::to_string(i + 1) + " threads, not " + std::to_string(threads) +
                         ": " + e.what());
            break;
        }
    }
}

RasterBandWorkers::~RasterBandWorkers() {
    {
        // Taken so that a worker cannot check stop_, miss the change and then sleep through the
        // notification.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

void RasterBandWorkers::Drain(uint32_t generation) {
    uint64_t offer = offer_.load(std::memory_order_acquire);
    for (;;) {
        int bands = static_cast<int>(offer >> 16 & 0xffff), next = static_cast<int>(offer & 0xffff);
        if (static_cast<uint32_t>(offer >> 32) != generation || next >= bands) return;
        // Adding 1 raises only the next-band field: with 8 bands and next = 3, the winner takes
        // band 3 and leaves 4. A failed exchange reloads offer, and the checks run again.
        if (!offer_.compare_exchange_weak(offer, offer + 1, std::memory_order_acq_rel, std::memory_order_acquire))
            continue;
        function_(context_, next);
        if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == bands) {
            // Without the lock, the notification could fall between the caller's check of done_
            // and its sleep, and be lost.
            std::lock_guard lock(mutex_);
            finished_.notify_one();
        }
        offer = offer_.load(std::memory_order_acquire);
    }
}

void RasterBandWorkers::RunErased(int bands, BandFunction function, void* context, int helpers) {
    if (bands <= 0) return;
    // The caller takes bands too, so 4 bands want at most 3 helpers.
    helpers = std::min({helpers, bands - 1, static_cast<int>(workers_.size())});
    if (helpers <= 0 || bands > kMostBands) {
        for (int band = 0; band < bands; ++band) function(context, band);
        return;
    }
    uint32_t generation;
    {
        std::lock_guard lock(mutex_);
        function_ = function;
        context_ = context;
        done_.store(0, std::memory_order_relaxed);
        generation = ++generation_;
        // Stored last, with release order: a thread that claims a band then sees this job's
        // function_ and context_.
        offer_.store(static_cast<uint64_t>(generation) << 32 | static_cast<uint64_t>(bands) << 16,
                     std::memory_order_release);
    }
    // Waking a thread costs the system more than the thread saves on a small job: only as many
    // as the job wants (one already awake joins in too; that does no harm).
    if (helpers == static_cast<int>(workers_.size()))
        wake_.notify_all();
    else
        for (int i = 0; i < helpers; ++i) wake_.notify_one();
    Drain(generation);
    std::unique_lock lock(mutex_);
    // Drain returns when no band is left to claim, but workers may still be running theirs.
    finished_.wait(lock, [&] { return done_.load(std::memory_order_acquire) == bands; });
}

void RasterBandWorkers::WorkerLoop() {
    uint32_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Comparing generations ignores spurious wakes, and a worker that slept through
            // several jobs goes straight to the latest.
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
        }
        Drain(seen);
    }
}

}  // namespace engine
