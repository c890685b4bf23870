// The parts of a web request and its queue that do not depend on how it travels (libcurl on the
// desktop, the browser's fetch in a page): building it, its headers, sending it to a queue,
// aborting it and handing its ending to the caller in send order.
#include "engine/net/WebRequest.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpText.h"
#include "engine/net/WebRequestQueue.h"

namespace engine {

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_unique<WebRequest>(Method::Get, std::move(url));
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::string body,
                                             std::string contentType) {
    auto request = std::make_unique<WebRequest>(Method::Post, std::move(url));
    request->requestBody_ = std::move(body);
    request->SetRequestHeader("Content-Type", std::move(contentType));
    return request;
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (sent_) {
        Log::Error("WebRequest: header " + name + " set after " + url_ + " was sent; ignored");
        return;
    }
    for (auto& [existing, existingValue] : requestHeaders_) {
        if (HttpText::EqualsIgnoreCase(existing, name)) {
            existingValue = std::move(value);
            return;
        }
    }
    requestHeaders_.emplace_back(std::move(name), std::move(value));
}

std::string_view WebRequest::ResultName(Result result) {
    switch (result) {
        case Result::InProgress:
            return "InProgress";
        case Result::Success:
            return "Success";
        case Result::ConnectionError:
            return "ConnectionError";
        case Result::ProtocolError:
            return "ProtocolError";
        case Result::TimedOut:
            return "TimedOut";
        case Result::BodyTooLarge:
            return "BodyTooLarge";
        case Result::Aborted:
            return "Aborted";
    }
    return "Unknown";
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    for (auto& [key, value] : responseHeaders_)
        if (HttpText::EqualsIgnoreCase(key, name)) return value;
    return std::nullopt;
}

void WebRequest::Send(Completion onDone) {
    Send(Runtime::Current().Module<WebRequestQueue>(), std::move(onDone));
}

void WebRequest::Send(WebRequestQueue& queue, Completion onDone) {
    if (sent_ || isDone()) {
        Log::Error("WebRequest: " + url_ + (sent_ ? " was already sent" : " was aborted") +
                   "; a request is sent once");
        return;
    }
    sent_ = true;
    completion_ = std::move(onDone);
    queue.Add(*this);
}

void WebRequest::Abort() {
    if (isDone()) return;
    if (WebRequestQueue* queue = queue_) {
        queue->Forget(*this);
        // Known to the queue again so the callback runs at its next poll, like any ending.
        queue->MarkFinished(*this);
    }
    ReleaseTransfer();
    Complete(Result::Aborted, "Request aborted");
}

void WebRequest::Complete(Result result, std::string error) {
    result_ = result;
    error_ = std::move(error);
}

void WebRequest::InvokeCompletion() {
    // Moved out first: the callback may destroy this request.
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (completion) completion(*this);
}

void WebRequestQueue::MarkFinished(WebRequest& request) {
    requests_.emplace(request.sequence_, &request);
    request.queue_ = this;
    finished_.push_back(request.sequence_);
}

void WebRequestQueue::CallBackFinished() {
    // Callbacks may send, abort or destroy requests, so each is looked up again just before
    // its turn; requests that end during these callbacks are called back at the next poll.
    std::vector<uint64_t> ready;
    ready.swap(finished_);
    std::sort(ready.begin(), ready.end());
    ready.erase(std::unique(ready.begin(), ready.end()), ready.end());
    for (uint64_t sequence : ready) {
        auto it = requests_.find(sequence);
        if (it == requests_.end()) continue;
        WebRequest* request = it->second;
        requests_.erase(it);
        request->queue_ = nullptr;
        request->InvokeCompletion();
    }
}

}  // namespace engine
