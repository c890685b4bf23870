// libcurl is opened by the first request a queue starts: not before, and, when it cannot be
// opened, every request ends as a connection error after one log line.
#include "engine/net/CurlLibrary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestQueue.h"
#include "tests/engine/net/TestServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Result = WebRequest::Result;

// Looks for a library in the list of files Linux has mapped into this process. The slash ties the
// match to the start of a file name, and the open end lets "libcurl.so" match "libcurl.so.4" too.
bool ProcessMaps(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("/" + name) != std::string::npos;
}

// Requests advance inside Poll, so waiting without it would not end. The ten second limit turns a
// stuck request into false, and a request already done returns true without a poll.
bool PollUntilDone(WebRequestQueue& queue, const WebRequest& request) {
    auto until = std::chrono::steady_clock::now() + 10s;
    while (!request.isDone()) {
        if (std::chrono::steady_clock::now() > until) return false;
        queue.Poll();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Run inside a fresh process (the test program started again for this test alone), so that no
// earlier test has loaded libcurl already; the number of failed checks is the exit code.
int LoadsOnFirstStartedRequest() {
    // Counted by hand because this runs in a child process, whose exit code is what the parent
    // test gets to see.
    int failures = 0;
    auto expect = [&](bool ok, const char* what) {
        if (ok) return;
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    };
    vorro_test::TestServer server;
    WebRequestQueue queue;
    // Polling an empty queue must not open the library.
    for (int i = 0; i < 3; ++i) queue.Poll();
    expect(!ProcessMaps("libcurl.so"), "mapped by a queue with nothing to send");
    auto aborted = WebRequest::Get(server.Url("/hello"));
    aborted->Send(queue);
    // Aborted between Send and the first poll, so that poll finds no transfer to start.
    aborted->Abort();
    queue.Poll();
    expect(!ProcessMaps("libcurl.so"), "mapped for a request aborted before it started");
    auto request = WebRequest::Get(server.Url("/hello"));
    // Send just queues the request; the library is opened by the poll that starts it, which the
    // next two checks tell apart.
    request->Send(queue);
    expect(!ProcessMaps("libcurl.so"), "mapped before the poll that starts the request");
    expect(PollUntilDone(queue, *request), "the request never ended");
    expect(ProcessMaps("libcurl.so"), "not mapped once a request ran");
    expect(queue.curl().isLoaded(), "the queue has no libcurl after a request");
    expect(request->result() == Result::Success && request->text() == "hello, vorro", "the request did not succeed");
    return failures;
}

TEST(CurlLibraryTest, LibcurlIsLoadedByTheFirstRequestStartedAndNotBefore) {
    // This style starts the program anew for the child. The default one forks, and the child would
    // inherit a libcurl that an earlier test had mapped.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(LoadsOnFirstStartedRequest()), ::testing::ExitedWithCode(0), "");
}

TEST(CurlLibraryTest, WithoutLibcurlEveryRequestIsAConnectionErrorAndOneLineSaysWhy) {
    // The two ways to fail: the library cannot be opened, or it opens but lacks curl's functions,
    // in which case the log names the first function looked for.
    struct Case {
        const char* library;
        const char* named;  // what the log line names
    };
    const Case cases[] = {
        {"libcurl-missing.so.4", "libcurl-missing.so.4"},
        // A library that opens but is not curl.
        {"libz.so.1", "curl_global_init"},
    };
    vorro_test::TestServer server;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        // Opened before the queue and renewed for each case, so the count of one at the end covers
        // everything this queue logged.
        LogCapture log;
        WebRequestQueue queue(c.library);
        std::vector<int> order;
        auto get = WebRequest::Get(server.Url("/hello"));
        auto post = WebRequest::Post(server.Url("/echo"), "{}", "application/json");
        get->Send(queue, [&](WebRequest&) { order.push_back(1); });
        post->Send(queue, [&](WebRequest&) { order.push_back(2); });
        // One poll is enough to end both requests, since no transfer has to be waited for.
        queue.Poll();
        EXPECT_EQ(order, (std::vector<int>{1, 2})) << "called back at the first poll, in send order";
        for (auto* request : {get.get(), post.get()}) {
            EXPECT_EQ(request->result(), Result::ConnectionError);
            EXPECT_EQ(request->error(), "libcurl is not available");
            // No server answered, so there is no HTTP status to report.
            EXPECT_EQ(request->responseCode(), 0);
        }
        // Sent after the failure is known: it ends the same way, and the line count below shows
        // that it did not log the reason again.
        auto later = WebRequest::Get(server.Url("/hello"));
        later->Send(queue);
        EXPECT_TRUE(PollUntilDone(queue, *later));
        EXPECT_EQ(later->result(), Result::ConnectionError);
        // Failed requests leave the queue too; otherwise it would go on holding them.
        EXPECT_EQ(queue.pendingCount(), 0u);
        EXPECT_FALSE(queue.curl().isLoaded());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("libcurl"), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.named), std::string::npos) << log.Lines()[0];
    }
}

// Requests live between Send and the poll that starts their transfers.
TEST(CurlLibraryTest, RequestsAbortedOrDestroyedBeforeTheirTransferStartsEndCleanly) {
    vorro_test::TestServer server;
    WebRequestQueue queue;
    // One counter per request, as the three differ in whether their callback is due.
    int abortedCalls = 0, destroyedCalls = 0, keptCalls = 0;
    auto aborted = WebRequest::Get(server.Url("/hello"));
    auto destroyed = WebRequest::Get(server.Url("/hello"));
    auto kept = WebRequest::Get(server.Url("/hello"));
    aborted->Send(queue, [&](WebRequest&) { ++abortedCalls; });
    destroyed->Send(queue, [&](WebRequest&) { ++destroyedCalls; });
    kept->Send(queue, [&](WebRequest&) { ++keptCalls; });
    // Ends the request with its callback, which the count of 1 below confirms.
    aborted->Abort();
    // Destroys the request while the queue still has it waiting. The queue has to forget it: the
    // poll must not touch freed memory, and its callback is not run.
    destroyed.reset();
    ASSERT_TRUE(PollUntilDone(queue, *kept));
    // Extra polls give a repeated or stray callback the chance to show up before the counts are
    // checked.
    for (int i = 0; i < 3; ++i) queue.Poll();
    EXPECT_EQ(aborted->result(), Result::Aborted);
    EXPECT_EQ(abortedCalls, 1);
    EXPECT_EQ(destroyedCalls, 0);
    EXPECT_EQ(kept->result(), Result::Success);
    EXPECT_EQ(keptCalls, 1);
    EXPECT_EQ(queue.pendingCount(), 0u);
}

}  // namespace
}  // namespace engine
