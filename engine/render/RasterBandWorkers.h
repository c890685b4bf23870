#pragma once
// Backend-private: the few threads one software rasteriser shares a large drawing call among,
// each taking whole bands of rows; the calling thread takes bands too.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class RasterBandWorkers {
public:
    // `threads` counts the caller: threads - 1 workers are started (fewer, with one warning, if
    // the system refuses some).
    explicit RasterBandWorkers(int threads);
    ~RasterBandWorkers();
    RasterBandWorkers(const RasterBandWorkers&) = delete;
    RasterBandWorkers& operator=(const RasterBandWorkers&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }

    // Calls job(band) once for every band in [0, bands), spread over the threads, and returns
    // when all have returned (it waits for no thread that has no band). Bands must not touch the
    // same memory; at most kMostBands. One caller at a time.
    // `helpers` is how many workers to wake for it (all by default).
    static constexpr int kMostBands = 0xffff;
    template <class Job> void Run(int bands, Job& job, int helpers = kMostBands) {
        RunErased(bands, [](void* context, int band) { (*static_cast<Job*>(context))(band); }, &job, helpers);
    }

private:
    using BandFunction = void (*)(void*, int);
    void RunErased(int bands, BandFunction function, void* context, int helpers);
    // Takes bands of job `generation` until none is left.
    void Drain(uint32_t generation);
    void WorkerLoop();

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    // The job on offer as one word, generation << 32 | bands << 16 | next band, so a thread that
    // wakes late can take no band of a later job than the one it woke for.
    std::atomic<uint64_t> offer_{0};
    std::atomic<int> done_{0};  // bands of the job on offer that have returned
    // Set before the job is offered, read by a thread only once it holds one of the job's bands.
    BandFunction function_ = nullptr;
    void* context_ = nullptr;
    uint32_t generation_ = 0;  // written by the caller under mutex_
    bool stop_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace engine
