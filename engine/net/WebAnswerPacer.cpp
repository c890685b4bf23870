/*
 * Sleeps at frame start until real time catches up with game time, both measured from the first
 * frame that saw a request pending.
 */
#include "engine/net/WebAnswerPacer.h"

#include <thread>

#include "engine/core/Runtime.h"
#include "engine/net/WebRequestQueue.h"

namespace engine {

void WebAnswerPacer::OnFrameBegin() {
    auto& rt = Runtime::Current();
    auto* queue = rt.FindModule<WebRequestQueue>();
    if (!queue || queue->pendingCount() == 0) {
        // The next request then starts from fresh anchors.
        pacing_ = false;
        return;
    }
    const double game = rt.time().unscaledTime;
    const auto now = std::chrono::steady_clock::now();
    if (!pacing_) {
        pacing_ = true;
        wallStart_ = now;
        gameStart_ = game;
        return;
    }
    const auto gameAhead = std::chrono::duration<double>(game - gameStart_);
    // With 2.0 s of game time and 0.5 s of real time gone, this sleeps about 1.5 s.
    const auto due = wallStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(gameAhead);
    if (due > now) std::this_thread::sleep_until(due);
}

}  // namespace engine
