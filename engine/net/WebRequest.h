#pragma once
// One asynchronous HTTP(S) GET or POST. Sent through a WebRequestQueue, which advances every
// transfer when polled once per frame; nothing here ever blocks.
//
//   auto request = WebRequest::Get(url);
//   request->set_timeoutMs(5000);
//   request->Send([](WebRequest& r) { if (r.result() == WebRequest::Result::Success) Use(r.text());
//   });
//
// The completion callback runs once, on the thread that polls the queue. The caller owns the
// request; destroying it while it is in flight cancels the transfer and drops the callback.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class WebRequestQueue;
struct CurlApi;

class WebRequest {
public:
    enum class Method { Get, Post };
    enum class Result {
        InProgress,       // not sent yet, or still running
        Success,          // a response with a status below 400
        ConnectionError,  // no usable response: refused, unresolved, TLS failure, reset...
        ProtocolError,    // a response with status 400 or above
        TimedOut,         // the whole transfer took longer than timeoutMs()
        BodyTooLarge,     // the body grew past maxBodyBytes(); the transfer was cut off
        Aborted,          // Abort(), or the queue shut down first
    };
    using Completion = std::function<void(WebRequest&)>;
    static std::string_view ResultName(Result result);

    // Ample for data documents; raise it for large downloads.
    static constexpr size_t kDefaultMaxBodyBytes = 16u << 20;

    WebRequest(Method method, std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    static std::unique_ptr<WebRequest> Get(std::string url);
    static std::unique_ptr<WebRequest> Post(std::string url, std::string body,
                                            std::string contentType);

    // Set before sending.
    void SetRequestHeader(std::string name, std::string value);
    // Whole transfer, connection included. 0 waits forever.
    void set_timeoutMs(int64_t ms) { timeoutMs_ = ms; }
    int64_t timeoutMs() const { return timeoutMs_; }
    // Largest body accepted, after decoding. 0 accepts any size.
    void set_maxBodyBytes(size_t bytes) { maxBodyBytes_ = bytes; }
    size_t maxBodyBytes() const { return maxBodyBytes_; }
    // Only https, for the address and for every redirect: an http address, or a redirect down to
    // http, ends as a ConnectionError. Off by default.
    void set_httpsOnly(bool on) { httpsOnly_ = on; }
    bool httpsOnly() const { return httpsOnly_; }

    // Starts the transfer on the current Runtime's queue, or on `queue`. A request is sent
    // once; a second Send, or one after Abort, logs an error and is ignored.
    void Send(Completion onDone = {});
    void Send(WebRequestQueue& queue, Completion onDone = {});
    // Stops the transfer at once: isDone() turns true with Result::Aborted, and the callback
    // runs at the queue's next poll. Does nothing once the request is done.
    void Abort();

    Method method() const { return method_; }
    const std::string& url() const { return url_; }
    bool isSent() const { return sent_; }
    bool isDone() const { return result_ != Result::InProgress; }
    Result result() const { return result_; }
    // The HTTP status of the last response, 0 when none arrived.
    long responseCode() const { return responseCode_; }
    // Empty on success; otherwise what went wrong, e.g. "HTTP/1.1 404 Not Found".
    const std::string& error() const { return error_; }
    // The response body as received (for a protocol error too).
    const std::string& text() const { return body_; }
    // Header of the final response (after redirects), name matched without regard to case.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& responseHeaders() const {
        return responseHeaders_;
    }

private:
    friend class WebRequestQueue;
    struct Transfer;

    // Sets the transfer up; false, with the request completed, when it cannot be.
#if defined(__EMSCRIPTEN__)
    bool Start();  // the browser's fetch (WebRequestFetch.cpp)
#else
    bool Start(const CurlApi& curl);
#endif
    void Finish(int curlCode);
    void Complete(Result result, std::string error);
    void InvokeCompletion();
    void ReleaseTransfer();
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);

    Method method_;
    std::string url_;
    std::string requestBody_;
    std::vector<std::pair<std::string, std::string>> requestHeaders_;
    int64_t timeoutMs_ = 0;
    size_t maxBodyBytes_ = kDefaultMaxBodyBytes;
    bool httpsOnly_ = false;
    Completion completion_;

    bool sent_ = false;
    Result result_ = Result::InProgress;
    long responseCode_ = 0;
    std::string error_;
    std::string statusLine_;
    std::string body_;
    bool bodyOverLimit_ = false;
    std::vector<std::pair<std::string, std::string>> responseHeaders_;

    // Set while the queue knows this request (in flight, or done with the callback pending).
    WebRequestQueue* queue_ = nullptr;
    uint64_t sequence_ = 0;
    std::unique_ptr<Transfer> transfer_;
};

}  // namespace engine
