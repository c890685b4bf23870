#include "engine/net/WebRequest.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpText.h"
#include "engine/net/WebRequestQueue.h"
#include "engine/net/WebRequestTransfer.h"

namespace engine {
WebRequest::WebRequest(Method method, std::string url) : method_(method), url_(std::move(url)) {}

WebRequest::~WebRequest() {
    // Keeps the queue from holding a pointer to a destroyed request; queue_ is set in Start.
    if (queue_) queue_->Forget(*this);
}

bool WebRequest::Start(const CurlApi& curl) {
    transfer_ = std::make_unique<Transfer>(curl);
    CURL* easy = transfer_->easy = curl.easyInit();
    if (!easy) {
        Complete(Result::ConnectionError, "cannot create a transfer");
        ReleaseTransfer();
        return false;
    }

    auto set = [&](CURLoption option, auto value) { return curl.easySetopt(easy, option, value); };
    set(CURLOPT_URL, url_.c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    set(CURLOPT_ERRORBUFFER, transfer_->errorText);
    // Signals would reach the game's thread; the threaded resolver needs none.
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    const char* protocols = httpsOnly_ ? "https" : "http,https";
    // The library is opened at run time and may be older than the headers: a curl that cannot
    // limit the protocols does not send the request at all.
    if (set(CURLOPT_PROTOCOLS_STR, protocols) != CURLE_OK || set(CURLOPT_REDIR_PROTOCOLS_STR, protocols) != CURLE_OK) {
        Complete(Result::ConnectionError, "this libcurl cannot limit a transfer's protocols");
        ReleaseTransfer();
        return false;
    }
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 32L);
    // Any encoding curl can decode; the body limit then applies to the decoded bytes.
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_USERAGENT, "Vorro");
    if (timeoutMs_ > 0) set(CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs_));
    // Refuses an announced oversize body before any of it arrives.
    if (maxBodyBytes_ > 0) set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));

    if (method_ == Method::Post) {
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDS, requestBody_.data());
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
        // Without this curl holds a larger body back for a second, waiting for "100 Continue".
        transfer_->headers = curl.slistAppend(transfer_->headers, "Expect:");
    }
    for (auto& [name, value] : requestHeaders_) {
        // "Name;" is curl's way to send a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer_->headers = curl.slistAppend(transfer_->headers, line.c_str());
    }
    if (transfer_->headers) set(CURLOPT_HTTPHEADER, transfer_->headers);
    return true;
}

void WebRequest::Finish(int curlCode) {
    long status = 0;
    transfer_->curl.easyGetinfo(transfer_->easy, CURLINFO_RESPONSE_CODE, &status);
    responseCode_ = status;
    std::string curlText = transfer_->errorText[0]
                               ? transfer_->errorText
                               : transfer_->curl.easyStrerror(static_cast<CURLcode>(curlCode));
    ReleaseTransfer();

    if (curlCode == CURLE_OK) {
        if (responseCode_ >= 400)
            Complete(Result::ProtocolError,
                     statusLine_.empty() ? "HTTP " + std::to_string(responseCode_) : statusLine_);
        else
            Complete(Result::Success, "");
    } else if (bodyOverLimit_ || curlCode == CURLE_FILESIZE_EXCEEDED) {
        Complete(Result::BodyTooLarge,
                 "response body exceeds " + std::to_string(maxBodyBytes_) + " bytes");
    } else if (curlCode == CURLE_OPERATION_TIMEDOUT) {
        Complete(Result::TimedOut, curlText);
    } else {
        Complete(Result::ConnectionError, curlText);
    }
}

void WebRequest::ReleaseTransfer() {
    transfer_.reset();
}

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
    auto& request = *static_cast<WebRequest*>(self);
    size_t bytes = size * count;
    // A chunk that would cross the limit is dropped whole: with a limit of 1000 and 900 bytes
    // held, 100 more fit but 200 stop the transfer. A limit of 0 means none.
    if (request.maxBodyBytes_ > 0 && request.body_.size() + bytes > request.maxBodyBytes_) {
        request.bodyOverLimit_ = true;
        return 0;  // anything short of `bytes` makes curl stop the transfer
    }
    request.body_.append(data, bytes);
    return bytes;
}

size_t WebRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto& request = *static_cast<WebRequest*>(self);
    size_t bytes = size * count;
    std::string_view line = HttpText::Trim(std::string_view(data, bytes));
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response begins (after a redirect or "100 Continue"): only the last one counts.
        request.statusLine_ = std::string(line);
        request.responseHeaders_.clear();
        request.body_.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        request.responseHeaders_.emplace_back(std::string(HttpText::Trim(line.substr(0, colon))),
                                              std::string(HttpText::Trim(line.substr(colon + 1))));
    }
    return bytes;
}

}  // namespace engine
