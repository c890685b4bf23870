#pragma once
// Runs every web request of the program over one libcurl multi handle. Poll() starts the
// requests sent since the last poll, advances all transfers without waiting and runs the
// callbacks of those that ended, on the polling thread, in the order the requests were sent.
// As a Runtime module it polls at the end of each frame.
//
// libcurl is opened at the first poll that has a request to start (see CurlLibrary), so a run
// that sends nothing never loads it, and one that sends in its first frame still shows that
// frame first. In a browser page the browser's fetch runs the transfers instead
// (WebRequestQueueFetch.cpp): there is no library to open, and a request starts when it is sent.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#if !defined(__EMSCRIPTEN__)
#include "engine/net/CurlLibrary.h"
#endif

namespace engine {

class WebRequest;

class WebRequestQueue : public EngineModule {
public:
#if defined(__EMSCRIPTEN__)
    WebRequestQueue();
#else
    // `curlLibrary`: the file to open libcurl from (tests name a missing one).
    explicit WebRequestQueue(std::string curlLibrary = CurlLibrary::DefaultName());
#endif
    // Requests still in flight end as Aborted without their callbacks.
    ~WebRequestQueue() override;
    WebRequestQueue(const WebRequestQueue&) = delete;
    WebRequestQueue& operator=(const WebRequestQueue&) = delete;

    void Poll();
    void OnFrameEnd() override { Poll(); }

    // Requests sent and not yet called back.
    size_t pendingCount() const { return requests_.size(); }
#if !defined(__EMSCRIPTEN__)
    const CurlLibrary& curl() const { return curl_; }
#endif

private:
    friend class WebRequest;
    struct Multi;

    void Add(WebRequest& request);
    void Forget(WebRequest& request);
    void MarkFinished(WebRequest& request);
    // Hands the finished requests to their callbacks, in send order.
    void CallBackFinished();
#if !defined(__EMSCRIPTEN__)
    void StartWaiting();
    void Refuse(WebRequest& request, const std::string& error);

    CurlLibrary curl_;
    std::unique_ptr<Multi> multi_;  // made with the first request started
#endif
    uint64_t nextSequence_ = 1;
    // By send order, so callbacks of one poll run in that order.
    std::map<uint64_t, WebRequest*> requests_;
#if !defined(__EMSCRIPTEN__)
    std::vector<uint64_t> waiting_;  // sent, to be started at the next poll
#endif
    std::vector<uint64_t> finished_;
};

}  // namespace engine
