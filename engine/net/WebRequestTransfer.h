#pragma once
// Internal to engine/net: a request's libcurl state, shared by WebRequest and its queue.
#include "engine/net/CurlApi.h"
#include "engine/net/WebRequest.h"

namespace engine {

struct WebRequest::Transfer {
    explicit Transfer(const CurlApi& curlApi) : curl(curlApi) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy) curl.easyCleanup(easy);
        curl.slistFreeAll(headers);
    }

    const CurlApi& curl;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    // Added to the queue's multi handle; must be removed from it before `easy` is cleaned up.
    bool inMulti = false;
};

}  // namespace engine
