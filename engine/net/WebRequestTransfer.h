#pragma once
// Internal to engine/net: a request's libcurl state, shared by WebRequest and its queue.
#include <curl/curl.h>

#include "engine/net/WebRequest.h"

namespace engine {

struct WebRequest::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    // Added to the queue's multi handle; must be removed from it before `easy` is cleaned up.
    bool inMulti = false;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

}  // namespace engine
