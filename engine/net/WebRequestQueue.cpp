/*
 * Drives asynchronous transfers through one libcurl multi handle and calls back their owners. Add
 * registers a request under a rising sequence number and hands its easy handle to libcurl; Poll
 * collects the transfers that ended, then runs callbacks from the finished_ list. A request that
 * fails to start takes the same list, so its callback also waits for a poll. The map holds plain
 * pointers, so a request must be taken out with Forget before it dies.
 */
#include "engine/net/WebRequestQueue.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestTransfer.h"

namespace engine {

struct WebRequestQueue::Multi {
    CURLM* handle = nullptr;

    Multi() {
        // Once per process, before the first handle; left in place until exit.
        static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (initialized) handle = curl_multi_init();
        if (!handle) Log::Error("WebRequest: cannot start libcurl; every request will fail");
    }
    ~Multi() {
        if (handle) curl_multi_cleanup(handle);
    }
};

WebRequestQueue::WebRequestQueue() : multi_(std::make_unique<Multi>()) {}

// Easy handles leave the multi handle here, before multi_ is destroyed and cleans it up. A request
// that had already ended keeps its result; its pending callback is dropped.
WebRequestQueue::~WebRequestQueue() {
    for (auto& [sequence, request] : requests_) {
        if (request->transfer_ && request->transfer_->inMulti)
            curl_multi_remove_handle(multi_->handle, request->transfer_->easy);
        request->ReleaseTransfer();
        if (!request->isDone())
            request->Complete(WebRequest::Result::Aborted, "request queue shut down");
        request->queue_ = nullptr;
    }
}

void WebRequestQueue::Add(WebRequest& request) {
    uint64_t sequence = nextSequence_++;
    requests_.emplace(sequence, &request);
    if (!request.Start(*this, sequence)) {
        MarkFinished(request);
        return;
    }
    // Without a multi handle the request ends as a ConnectionError, and Poll still delivers its
    // callback because that half runs regardless of the handle.
    CURLMcode added = multi_->handle
                          ? curl_multi_add_handle(multi_->handle, request.transfer_->easy)
                          : CURLM_BAD_HANDLE;
    if (added != CURLM_OK) {
        request.ReleaseTransfer();
        request.Complete(WebRequest::Result::ConnectionError, curl_multi_strerror(added));
        MarkFinished(request);
        return;
    }
    request.transfer_->inMulti = true;
}

void WebRequestQueue::Forget(WebRequest& request) {
    if (request.transfer_ && request.transfer_->inMulti) {
        curl_multi_remove_handle(multi_->handle, request.transfer_->easy);
        request.transfer_->inMulti = false;
    }
    requests_.erase(request.sequence_);
    request.queue_ = nullptr;
}

// Needs sequence_ to be set. The emplace changes nothing while the request is registered, and puts
// it back after a Forget.
void WebRequestQueue::MarkFinished(WebRequest& request) {
    requests_.emplace(request.sequence_, &request);
    request.queue_ = this;
    finished_.push_back(request.sequence_);
}

void WebRequestQueue::Poll() {
    if (multi_->handle) {
        int running = 0;
        curl_multi_perform(multi_->handle, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_->handle, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // The message dies with the handle's removal; keep what it says first.
            CURL* easy = message->easy_handle;
            CURLcode code = message->data.result;
            WebRequest* request = nullptr;
            // The private pointer is the only way back from the easy handle to its request, so it
            // must have been set before the handle was added.
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &request);
            curl_multi_remove_handle(multi_->handle, easy);
            request->transfer_->inMulti = false;
            request->Finish(code);
            finished_.push_back(request->sequence_);
        }
    }

    // Callbacks may send, abort or destroy requests, so each is looked up again just before
    // its turn; requests that end during these callbacks are called back at the next poll.
    std::vector<uint64_t> ready;
    ready.swap(finished_);
    // Transfers end in any order: 7 then 3 in finished_ are called back as 3, then 7.
    std::sort(ready.begin(), ready.end());
    for (uint64_t sequence : ready) {
        auto it = requests_.find(sequence);
        if (it == requests_.end()) continue;
        WebRequest* request = it->second;
        // Unregistered before the callback, which may destroy the request; nothing here touches it
        // afterwards.
        requests_.erase(it);
        request->queue_ = nullptr;
        request->InvokeCompletion();
    }
}

}  // namespace engine
