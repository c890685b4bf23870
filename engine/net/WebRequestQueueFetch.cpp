// WebRequestQueue in a browser page: the browser runs the transfers; a poll hands the ended and
// the timed-out ones to their callbacks. The desktop build uses WebRequestQueue.cpp (libcurl).
#if defined(__EMSCRIPTEN__)
#include <algorithm>

#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestFetchTransfer.h"
#include "engine/net/WebRequestQueue.h"

namespace engine {

WebRequestQueue::WebRequestQueue() = default;

WebRequestQueue::~WebRequestQueue() {
    for (auto& [sequence, request] : requests_) {
        request->ReleaseTransfer();
        if (!request->isDone()) request->Complete(WebRequest::Result::Aborted, "request queue shut down");
        request->queue_ = nullptr;
    }
}

void WebRequestQueue::Add(WebRequest& request) {
    uint64_t sequence = nextSequence_++;
    requests_.emplace(sequence, &request);
    request.queue_ = this;
    request.sequence_ = sequence;
    if (!request.Start()) MarkFinished(request);
}

void WebRequestQueue::Forget(WebRequest& request) {
    requests_.erase(request.sequence_);
    request.queue_ = nullptr;
}

void WebRequestQueue::Poll() {
    for (auto& [sequence, request] : requests_) {
        auto* transfer = request->transfer_.get();
        if (!transfer || request->isDone()) continue;
        if (transfer->ended || transfer->TimedOut(request->timeoutMs())) {
            request->Finish(0);
            finished_.push_back(sequence);
        }
    }
    CallBackFinished();
}

}  // namespace engine
#endif
