#pragma once
// Runs every web request of the program over one libcurl multi handle. Poll() advances all
// transfers without waiting and runs the callbacks of those that ended, on the polling
// thread, in the order the requests were sent. As a Runtime module it polls at the end of
// each frame.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {

class WebRequest;

class WebRequestQueue : public EngineModule {
public:
    WebRequestQueue();
    // Requests still in flight end as Aborted without their callbacks.
    ~WebRequestQueue() override;
    WebRequestQueue(const WebRequestQueue&) = delete;
    WebRequestQueue& operator=(const WebRequestQueue&) = delete;

    void Poll();
    void OnFrameEnd() override { Poll(); }

    // Requests sent and not yet called back.
    size_t pendingCount() const { return requests_.size(); }

private:
    friend class WebRequest;
    struct Multi;

    void Add(WebRequest& request);
    void Forget(WebRequest& request);
    void MarkFinished(WebRequest& request);

    std::unique_ptr<Multi> multi_;
    uint64_t nextSequence_ = 1;
    // By send order, so callbacks of one poll run in that order.
    std::map<uint64_t, WebRequest*> requests_;
    std::vector<uint64_t> finished_;
};

}  // namespace engine
