// WebRequest in a browser page: the transfer is the browser's own (Emscripten's fetch, an
// XMLHttpRequest underneath), so the page's origin rules, cookies-off and TLS are the browser's.
// The desktop build uses WebRequest.cpp (libcurl) instead; CMake picks one of the two.
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpText.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestFetchTransfer.h"
#include "engine/net/WebRequestQueue.h"

namespace engine {
WebRequest::Transfer::~Transfer() {
    if (!fetch) return;
    fetch->userData = nullptr;
    if (!ended) {
        // Closing a fetch in flight frees it while its XMLHttpRequest could still answer into
        // it: stop the request first.
        EM_ASM({
            var xhr = Fetch.xhrs[$0 - 1];
            if (xhr) xhr.abort();
        }, fetch->id);
    }
    emscripten_fetch_close(fetch);
}

WebRequest::WebRequest(Method method, std::string url) : method_(method), url_(std::move(url)) {}

WebRequest::~WebRequest() {
    if (queue_) queue_->Forget(*this);
}

bool WebRequest::Start() {
    bool https = HttpText::StartsWithNoCase(url_, "https://");
    if (!https && !HttpText::StartsWithNoCase(url_, "http://")) {
        Complete(Result::ConnectionError, "only http and https addresses are fetched: " + url_);
        return false;
    }
    if (httpsOnly_ && !https) {
        Complete(Result::ConnectionError, "plain http refused for " + url_ + " (https only)");
        return false;
    }
    transfer_ = std::make_unique<Transfer>();
    Transfer& t = *transfer_;
    t.startedMs = emscripten_get_now();
    for (auto& [name, value] : requestHeaders_) {
        t.headerText.push_back(name);
        t.headerText.push_back(value);
    }
    for (auto& text : t.headerText) t.headerPointers.push_back(text.c_str());
    t.headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, method_ == Method::Post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // Both callbacks only note the ending; the queue's next poll reads it, on the frame's turn.
    auto ended = [](emscripten_fetch_t* fetch) {
        if (auto* transfer = static_cast<Transfer*>(fetch->userData)) transfer->ended = true;
    };
    attr.onsuccess = ended;
    attr.onerror = ended;
    attr.userData = &t;
    attr.requestHeaders = t.headerPointers.data();
    if (method_ == Method::Post) {
        attr.requestData = requestBody_.data();
        attr.requestDataSize = requestBody_.size();
    }
    // The time-out is kept here, on the wall clock, so it reads the same as on the desktop.
    t.fetch = emscripten_fetch(&attr, url_.c_str());
    if (!t.fetch) {
        ReleaseTransfer();
        Complete(Result::ConnectionError, "the browser refused the request");
        return false;
    }
    return true;
}

bool WebRequest::Transfer::TimedOut(int64_t timeoutMs) const {
    return !ended && timeoutMs > 0 && emscripten_get_now() - startedMs >= static_cast<double>(timeoutMs);
}

void WebRequest::Finish(int) {
    Transfer& t = *transfer_;
    if (!t.ended) {
        ReleaseTransfer();
        Complete(Result::TimedOut, "Operation timed out after " + std::to_string(timeoutMs_) + " milliseconds");
        return;
    }
    emscripten_fetch_t* fetch = t.fetch;
    responseCode_ = fetch->status;
    if (size_t length = emscripten_fetch_get_response_headers_length(fetch); length > 0) {
        std::string headers(length, '\0');
        emscripten_fetch_get_response_headers(fetch, headers.data(), length);
        std::string_view rest(headers.c_str());
        while (!rest.empty()) {
            size_t end = rest.find('\n');
            std::string_view line = HttpText::Trim(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (auto colon = line.find(':'); colon != std::string_view::npos)
                responseHeaders_.emplace_back(std::string(HttpText::Trim(line.substr(0, colon))),
                                              std::string(HttpText::Trim(line.substr(colon + 1))));
        }
    }
    if (fetch->numBytes > 0) body_.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    statusLine_ = "HTTP " + std::to_string(responseCode_) + (fetch->statusText[0] ? std::string(" ") + fetch->statusText : "");
    ReleaseTransfer();

    if (responseCode_ == 0) {
        body_.clear();
        Complete(Result::ConnectionError, "no answer from " + url_ + " (refused, unreachable or not allowed by the page's origin)");
    } else if (maxBodyBytes_ > 0 && body_.size() > maxBodyBytes_) {
        body_.clear();
        Complete(Result::BodyTooLarge, "response body exceeds " + std::to_string(maxBodyBytes_) + " bytes");
    } else if (responseCode_ >= 400) {
        Complete(Result::ProtocolError, statusLine_);
    } else {
        Complete(Result::Success, "");
    }
}

void WebRequest::ReleaseTransfer() { transfer_.reset(); }

// The curl build's body and header hooks; the browser hands over whole answers instead.
size_t WebRequest::OnBody(char*, size_t, size_t, void*) { return 0; }
size_t WebRequest::OnHeader(char*, size_t, size_t, void*) { return 0; }

}  // namespace engine
#endif
