/*
 * Opens libcurl by name on first use and hands out a table of its functions. Api() makes the
 * single attempt and Load() does the work, leaving the reason in error_ when a step fails. The
 * table reaches api_ only after every step has succeeded, so a non-null result is always complete.
 */
#include "engine/net/CurlLibrary.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"
#include "engine/net/CurlApi.h"

namespace engine {

// Set by engine/net/CMakeLists.txt from the library the build found.
const char* CurlLibrary::DefaultName() { return VORRO_CURL_LIBRARY; }

CurlLibrary::CurlLibrary(std::string name) : name_(std::move(name)) {}

// Defined here because destroying api_ needs the full CurlApi type, which the header only
// declares.
CurlLibrary::~CurlLibrary() = default;

const CurlApi* CurlLibrary::Api() {
    // Marked before the attempt, so a failure is final: later calls return null without trying or
    // logging again.
    if (!tried_) {
        tried_ = true;
        if (!Load())
            Log::Error("WebRequest: cannot load libcurl (" + error_ + "); every request fails as a network failure");
    }
    return api_.get();
}

bool CurlLibrary::Load() {
    std::optional<SharedLibrary> curl = SharedLibrary::Open(name_, error_);
    if (!curl) return false;
    auto api = std::make_unique<CurlApi>();
    // The chain stops at the first function that cannot be resolved, so no later lookup touches
    // error_.
    bool ok = curl->Resolve(api->globalInit, "curl_global_init", error_) &&
              curl->Resolve(api->easyInit, "curl_easy_init", error_) &&
              curl->Resolve(api->easySetopt, "curl_easy_setopt", error_) &&
              curl->Resolve(api->easyGetinfo, "curl_easy_getinfo", error_) &&
              curl->Resolve(api->easyStrerror, "curl_easy_strerror", error_) &&
              curl->Resolve(api->easyCleanup, "curl_easy_cleanup", error_) &&
              curl->Resolve(api->slistAppend, "curl_slist_append", error_) &&
              curl->Resolve(api->slistFreeAll, "curl_slist_free_all", error_) &&
              curl->Resolve(api->multiInit, "curl_multi_init", error_) &&
              curl->Resolve(api->multiAddHandle, "curl_multi_add_handle", error_) &&
              curl->Resolve(api->multiRemoveHandle, "curl_multi_remove_handle", error_) &&
              curl->Resolve(api->multiPerform, "curl_multi_perform", error_) &&
              curl->Resolve(api->multiInfoRead, "curl_multi_info_read", error_) &&
              curl->Resolve(api->multiStrerror, "curl_multi_strerror", error_) &&
              curl->Resolve(api->multiCleanup, "curl_multi_cleanup", error_);
    if (!ok) return false;
    // Counted by curl, so each loader may call it; never undone, like the library's loading.
    CURLcode init = api->globalInit(CURL_GLOBAL_DEFAULT);
    // The message comes through the local table, since api_ is still null here and stays so on
    // failure.
    if (init != CURLE_OK) {
        error_ = std::string("curl_global_init: ") + api->easyStrerror(init);
        return false;
    }
    api_ = std::move(api);
    error_.clear();
    return true;
}

}  // namespace engine
