#pragma once
// Internal to engine/net in a browser page: a request's fetch state (WebRequestFetch.cpp).
#if defined(__EMSCRIPTEN__)
#include <emscripten/fetch.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"

namespace engine {

struct WebRequest::Transfer {
    emscripten_fetch_t* fetch = nullptr;
    double startedMs = 0;
    bool ended = false;  // the browser called back (success or error)
    // Name, value, name, value..., kept alive for the fetch, and the null-ended list of them.
    std::vector<std::string> headerText;
    std::vector<const char*> headerPointers;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();
    bool TimedOut(int64_t timeoutMs) const;
};

}  // namespace engine
#endif
