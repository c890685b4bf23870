// The rasteriser's band threads: every band of a job runs exactly once, the job is finished when
// Run returns, and jobs follow one another without a band lost or run twice.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/render/RasterBandWorkers.h"

using namespace engine;

namespace {

struct BandsCase {
    int threads, bands;
    int helpers = RasterBandWorkers::kMostBands;  // workers woken for each job
};

class RasterBandRuns : public ::testing::TestWithParam<BandsCase> {};

TEST_P(RasterBandRuns, EveryBandRunsOnceAndIsDoneWhenRunReturns) {
    const auto& c = GetParam();
    RasterBandWorkers workers(c.threads);
    EXPECT_EQ(workers.threads(), std::max(1, c.threads));
    // Many jobs in a row: a worker waking late for one must not run a band of the next twice.
    for (int job = 0; job < 300; ++job) {
        std::vector<std::atomic<int>> runs(c.bands);
        auto band = [&](int b) { runs[b].fetch_add(1, std::memory_order_relaxed); };
        workers.Run(c.bands, band, c.helpers);
        for (int b = 0; b < c.bands; ++b) ASSERT_EQ(runs[b].load(), 1) << "job " << job << " band " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RasterBandRuns,
                         ::testing::Values(BandsCase{1, 7}, BandsCase{4, 0}, BandsCase{4, 1}, BandsCase{4, 3},
                                           BandsCase{4, 32}, BandsCase{8, 5}, BandsCase{3, 100},
                                           BandsCase{8, 32, 1}, BandsCase{8, 32, 0}, BandsCase{8, 9, 3}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return std::to_string(p.threads) + "Threads" + std::to_string(p.bands) + "Bands" +
                                    (p.helpers < RasterBandWorkers::kMostBands ? std::to_string(p.helpers) + "Woken" : "");
                         });

TEST(RasterBandWorkersTest, BandsRunOnMoreThanTheCallersThread) {
    RasterBandWorkers workers(4);
    std::mutex m;
    std::condition_variable arrived;
    std::set<std::thread::id> seen;
    // Each band waits for a second thread to show up: the caller, held in its first band, can
    // only be joined by a worker (the wait gives up after a long while rather than hang).
    auto band = [&](int) {
        std::unique_lock lock(m);
        seen.insert(std::this_thread::get_id());
        arrived.notify_all();
        arrived.wait_for(lock, std::chrono::seconds(20), [&] { return seen.size() > 1; });
    };
    workers.Run(8, band);
    EXPECT_GT(seen.size(), 1u);
}

}  // namespace
