/*
 * Tracks each sent request by a rising sequence number and drives its transfer through libcurl.
 * Add puts the number in waiting_; the next Poll starts the transfer, and the number goes to
 * finished_ once it ends or cannot begin, for CallBackFinished to run the callback. The queue does
 * not own the requests. Both lists hold numbers instead of pointers, so Forget need not search
 * them: a number whose request is gone is simply not found in requests_.
 */
#include "engine/net/WebRequestQueue.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestTransfer.h"

namespace engine {

// Borrows the CurlApi from curl_, which the queue declares before multi_ and therefore destroys
// after it.
struct WebRequestQueue::Multi {
    explicit Multi(const CurlApi& curlApi) : curl(curlApi), handle(curl.multiInit()) {
        // The null handle is kept: with multi_ set, the start is not tried again and StartWaiting
        // refuses the requests.
        if (!handle) Log::Error("WebRequest: cannot start libcurl; every request will fail");
    }
    ~Multi() {
        if (handle) curl.multiCleanup(handle);
    }
    const CurlApi& curl;
    CURLM* handle = nullptr;
};

WebRequestQueue::WebRequestQueue(std::string curlLibrary) : curl_(std::move(curlLibrary)) {}

WebRequestQueue::~WebRequestQueue() {
    // An easy handle must leave the multi before ReleaseTransfer cleans it up. Requests that
    // already ended keep their result.
    for (auto& [sequence, request] : requests_) {
        if (request->transfer_ && request->transfer_->inMulti)
            multi_->curl.multiRemoveHandle(multi_->handle, request->transfer_->easy);
        request->ReleaseTransfer();
        if (!request->isDone())
            request->Complete(WebRequest::Result::Aborted, "request queue shut down");
        request->queue_ = nullptr;
    }
}

void WebRequestQueue::Add(WebRequest& request) {
    uint64_t sequence = nextSequence_++;
    requests_.emplace(sequence, &request);
    request.queue_ = this;
    request.sequence_ = sequence;
    waiting_.push_back(sequence);
}

void WebRequestQueue::Forget(WebRequest& request) {
    if (request.transfer_ && request.transfer_->inMulti) {
        multi_->curl.multiRemoveHandle(multi_->handle, request.transfer_->easy);
        request.transfer_->inMulti = false;
    }
    requests_.erase(request.sequence_);
    request.queue_ = nullptr;
}

void WebRequestQueue::Refuse(WebRequest& request, const std::string& error) {
    request.ReleaseTransfer();
    request.Complete(WebRequest::Result::ConnectionError, error);
    finished_.push_back(request.sequence_);
}

void WebRequestQueue::StartWaiting() {
    std::vector<WebRequest*> starting;
    for (uint64_t sequence : waiting_) {
        auto it = requests_.find(sequence);
        // Destroyed or aborted before its transfer began.
        if (it != requests_.end() && !it->second->isDone()) starting.push_back(it->second);
    }
    waiting_.clear();
    if (starting.empty()) return;
    const CurlApi* curl = curl_.Api();
    if (curl && !multi_) multi_ = std::make_unique<Multi>(*curl);
    for (WebRequest* request : starting) {
        if (!curl) {
            Refuse(*request, "libcurl is not available");
            continue;
        }
        if (!multi_->handle) {
            Refuse(*request, "libcurl did not start");
            continue;
        }
        if (!request->Start(*curl)) {
            // Start has already completed the request with its error, so only the callback remains
            // to be queued.
            finished_.push_back(request->sequence_);
            continue;
        }
        CURLMcode added = curl->multiAddHandle(multi_->handle, request->transfer_->easy);
        if (added != CURLM_OK) {
            Refuse(*request, curl->multiStrerror(added));
            continue;
        }
        request->transfer_->inMulti = true;
    }
}

void WebRequestQueue::Poll() {
    if (!waiting_.empty()) StartWaiting();
    if (multi_ && multi_->handle) {
        const CurlApi& curl = multi_->curl;
        int running = 0;
        curl.multiPerform(multi_->handle, &running);
        int left = 0;
        while (CURLMsg* message = curl.multiInfoRead(multi_->handle, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // The message dies with the handle's removal; keep what it says first.
            CURL* easy = message->easy_handle;
            CURLcode code = message->data.result;
            WebRequest* request = nullptr;
            curl.easyGetinfo(easy, CURLINFO_PRIVATE, &request);
            // Removed before Finish, so the handle cannot be cleaned up while the multi still
            // holds it.
            curl.multiRemoveHandle(multi_->handle, easy);
            request->transfer_->inMulti = false;
            request->Finish(code);
            // Transfers may end as 3, then 1; CallBackFinished sorts the numbers, so 1 is called
            // back first.
            finished_.push_back(request->sequence_);
        }
    }

    // Outside the handle check, because refused and aborted requests need their callbacks even
    // without libcurl.
    CallBackFinished();
}

}  // namespace engine
