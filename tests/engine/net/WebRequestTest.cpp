/*
 * Sends requests to a local server and checks how each one ends: its result, status, body, headers
 * and number of callbacks. Send hands the request to a WebRequestQueue, and callbacks run inside
 * that queue's Poll, so a test has to keep polling to see an outcome. The fixture holds one server
 * and one queue, with helpers that poll in small steps. The requests belong to the tests, which
 * may abort or destroy them at any point, and several tests check just that.
 */
#include "engine/net/WebRequest.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/net/WebRequestQueue.h"
#include "tests/engine/net/PrintResult.h"
#include "tests/engine/net/TestServer.h"

namespace engine {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Result = WebRequest::Result;

// A port on 127.0.0.1 that nothing listens on (bound once by the system, then released).
int ClosedPort() {
    // The port in the address stays 0, which asks the system to pick a free one, and getsockname
    // then tells which it was. After the close nothing listens there, so a connection is refused
    // unless another process takes the port in the meantime.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    // The port is stored in network byte order and has to be turned back before use in an address
    // text.
    return ntohs(address.sin_port);
}

class WebRequestTest : public ::testing::Test {
protected:
    // Polls the way the frame loop does, with a short pause standing in for the frame.
    template <class Done>
    bool PollUntil(Done done, std::chrono::milliseconds limit = 10s) {
        // The limit turns a request that never ends into a failed check instead of a hanging test.
        auto until = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > until) return false;
            auto before = Clock::now();
            queue_.Poll();
            // Only the time inside Poll is measured, not the pause, so a poll that waits for the
            // network would show here.
            longestPoll_ = std::max(longestPoll_, Clock::now() - before);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    bool PollUntilDone(const WebRequest& request) {
        return PollUntil([&] { return request.isDone(); });
    }
    // Polls a fixed number of times whatever the state, which gives an unwanted extra callback the
    // chance to appear.
    void PollFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            queue_.Poll();
            std::this_thread::sleep_for(1ms);
        }
    }
    // Sends and waits until the server handler is holding the request.
    std::unique_ptr<WebRequest> SendStalled(WebRequest::Completion onDone = {}) {
        // Read before sending, so only this request can raise it and a test can stall several in a
        // row.
        int hits = server_.stallHits();
        auto request = WebRequest::Get(server_.Url("/stall"));
        request->Send(queue_, std::move(onDone));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return the request.
        EXPECT_TRUE(PollUntil([&] { return server_.stallHits() > hits; }));
        return request;
    }

    // Declared first and therefore destroyed last, as members go in reverse order.
    vorro_test::TestServer server_;
    // After the server, so its connections close before the server stops.
    WebRequestQueue queue_;
    Clock::duration longestPoll_{};
};

TEST_F(WebRequestTest, GetReadsBodyStatusAndHeaders) {
    auto request = WebRequest::Get(server_.Url("/hello"));
    int calls = 0;
    request->Send(queue_, [&](WebRequest& done) {
        ++calls;
        // The callback receives the caller's own object, already finished, not a copy.
        EXPECT_EQ(&done, request.get());
        EXPECT_TRUE(done.isDone());
    });
    EXPECT_TRUE(request->isSent());
    // Send only starts the transfer. Even with a local server, nothing is settled before the first
    // poll.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), Result::InProgress);

    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "hello, vorro");
    EXPECT_EQ(request->GetResponseHeader("Date"), std::string(vorro_test::TestServer::kDate));
    // Header names are matched without regard to case.
    EXPECT_EQ(request->GetResponseHeader("date"), request->GetResponseHeader("DATE"));
    EXPECT_EQ(request->GetResponseHeader("Content-Type"), std::string("text/plain"));
    // An absent header gives nullopt, which a caller can tell from a header with an empty value.
    EXPECT_EQ(request->GetResponseHeader("X-Not-There"), std::nullopt);

    // Further polls after the end must neither call back again nor keep the request listed as
    // pending.
    PollFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(queue_.pendingCount(), 0u);
}

TEST_F(WebRequestTest, FollowsRedirectsAndKeepsTheFinalResponse) {
    auto request = WebRequest::Get(server_.Url("/redirect"));
    request->Send(queue_);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello, vorro");
    // The redirect answer did carry a Location header. Its absence shows that only the headers of
    // the last answer are kept.
    EXPECT_EQ(request->GetResponseHeader("Location"), std::nullopt);
    EXPECT_EQ(request->GetResponseHeader("Date"), std::string(vorro_test::TestServer::kDate));
}

TEST_F(WebRequestTest, PostSendsBodyAndContentType) {
    // Covers an empty body, a short one, a large one and one with a zero byte inside. The last
    // needs its length of 7 spelled out, or the string would end after bin.
    const std::vector<std::string> bodies = {"", R"({"stage":12})", std::string(200000, 'p'),
                                             std::string("bin\0ary", 7)};
    for (auto& body : bodies) {
        SCOPED_TRACE("body of " + std::to_string(body.size()) + " bytes");
        auto request = WebRequest::Post(server_.Url("/echo"), body, "application/json");
        request->Send(queue_);
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->result(), Result::Success);
        // Compared as a bool so that a failure does not print 200000 characters.
        EXPECT_TRUE(request->text() == body);
        EXPECT_EQ(request->GetResponseHeader("X-Received-Content-Type"),
                  std::string("application/json"));
    }
}

TEST_F(WebRequestTest, RequestHeadersArriveAndTheLastValueWins) {
    auto request = WebRequest::Get(server_.Url("/headers"));
    request->SetRequestHeader("X-Vorro-Token", "first");
    // The name differs only in case, so this replaces the first value instead of adding a second
    // header.
    request->SetRequestHeader("x-vorro-token", "abc123");
    request->SetRequestHeader("X-Second", "two words");
    request->Send(queue_);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->text(), "abc123|two words");
}

TEST_F(WebRequestTest, StatusCodesMapToResults) {
    struct Case {
        int status;
        Result result;
    };
    // Codes in the 200s are a success and those in the 400s and 500s a protocol error. The server
    // did answer in either case, so the code is kept.
    for (Case c : {Case{200, Result::Success}, Case{204, Result::Success},
                   Case{400, Result::ProtocolError}, Case{404, Result::ProtocolError},
                   Case{500, Result::ProtocolError}, Case{503, Result::ProtocolError}}) {
        SCOPED_TRACE("status " + std::to_string(c.status));
        auto request = WebRequest::Get(server_.Url("/status/" + std::to_string(c.status)));
        request->Send(queue_);
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->responseCode(), c.status);
        if (c.result == Result::ProtocolError) {
            EXPECT_NE(request->error().find(std::to_string(c.status)), std::string::npos)
                << request->error();
            // The body of an error answer stays readable, so a caller can still show what the
            // server said.
            EXPECT_EQ(request->text(), "status body");
        } else {
            EXPECT_EQ(request->error(), "");
        }
    }
}

TEST_F(WebRequestTest, UnknownPathIsA404ProtocolError) {
    // No route matches this path, so the 404 comes from the server library itself. It counts as a
    // protocol error and not a connection error, because an answer arrived.
    auto request = WebRequest::Get(server_.Url("/Stage/data_a1.2.0.json?nocache=7"));
    request->Send(queue_);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->result(), Result::ProtocolError);
    EXPECT_EQ(request->responseCode(), 404);
    EXPECT_NE(request->error().find("404"), std::string::npos);
}

TEST_F(WebRequestTest, UnreachableOrInvalidAddressesAreConnectionErrors) {
    // Four ways to fail before any HTTP answer exists, which is why the response code is 0 in each
    // case. The last address lacks the closing bracket that an IPv6 host needs.
    const std::vector<std::string> urls = {
        "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/hello",     // refused
        "https://127.0.0.1:" + std::to_string(server_.port()) + "/hello",  // TLS to a plain server
        "ftp://127.0.0.1/file",                                            // not a web protocol
        "http://[::1/broken",
    };
    for (auto& url : urls) {
        SCOPED_TRACE(url);
        auto request = WebRequest::Get(url);
        int calls = 0;
        request->Send(queue_, [&](WebRequest&) { ++calls; });
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->result(), Result::ConnectionError);
        EXPECT_EQ(request->responseCode(), 0);
        EXPECT_FALSE(request->error().empty());
        // An address that cannot even be parsed is reported through the callback like a refused
        // connection, so callers have one path for both.
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(WebRequestTest, StalledAnswerTimesOutAroundTheTimeoutWithoutBlockingPolls) {
    auto request = WebRequest::Get(server_.Url("/stall"));
    // Far below the 20 s for which the server may hold the answer, so the timeout is what ends the
    // request.
    request->set_timeoutMs(300);
    Result seen = Result::InProgress;
    request->Send(queue_, [&](WebRequest& done) { seen = done.result(); });
    // The clock starts after Send, so the time measured can fall slightly short of 300 ms. The
    // lower bound of 250 allows for that, and the upper one leaves room for a slow machine.
    auto start = Clock::now();
    ASSERT_TRUE(PollUntilDone(*request));
    auto elapsed = Clock::now() - start;

    EXPECT_EQ(request->result(), Result::TimedOut);
    EXPECT_EQ(seen, Result::TimedOut);
    EXPECT_FALSE(request->error().empty());
    EXPECT_GE(elapsed, 250ms);
    EXPECT_LT(elapsed, 5s);
    // Each poll only does the work at hand; a frame never waits on the network.
    EXPECT_LT(longestPoll_, 100ms);
}

TEST_F(WebRequestTest, BodyLimitCutsTheTransferOff) {
    struct Case {
        const char* path;
        size_t limit;
        Result result;
    };
    const size_t big = vorro_test::TestServer::kBigBytes;
    // The limit is inclusive: a body of 1048576 bytes passes with that limit and fails with one
    // less. Both routes are tried because the chunked one gives no length in advance, so its limit
    // has to be enforced while data comes in.
    for (Case c : {Case{"/big", 1000, Result::BodyTooLarge},
                   Case{"/big-chunked", 1000, Result::BodyTooLarge},
                   Case{"/big", big, Result::Success}, Case{"/big-chunked", big, Result::Success},
                   Case{"/big-chunked", big - 1, Result::BodyTooLarge}}) {
        SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.limit));
        auto request = WebRequest::Get(server_.Url(c.path));
        request->set_maxBodyBytes(c.limit);
        request->Send(queue_);
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->result(), c.result);
        if (c.result == Result::Success) {
            EXPECT_EQ(request->text().size(), big);
        } else {
            // Part of the body may remain after the cut, but never more than the limit.
            EXPECT_LE(request->text().size(), c.limit);
            EXPECT_NE(request->error().find(std::to_string(c.limit)), std::string::npos)
                << request->error();
        }
    }
}

TEST_F(WebRequestTest, AbortEndsAtOnceAndCallsBackOnceAtTheNextPoll) {
    int calls = 0;
    Result seen = Result::InProgress;
    // The server is already holding the request when this returns, so the abort hits a transfer
    // that is under way.
    auto request = SendStalled([&](WebRequest& done) {
        ++calls;
        seen = done.result();
    });
    request->Abort();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), Result::Aborted);
    // The result is set at once, but the callback waits for the next poll, so it never runs inside
    // the caller's own Abort.
    EXPECT_EQ(calls, 0);

    PollFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, Result::Aborted);
    // A second abort of a finished request changes nothing and brings no second callback.
    request->Abort();
    PollFrames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(request->result(), Result::Aborted);
}

TEST_F(WebRequestTest, RequestDestroyedInFlightIsDroppedCleanly) {
    int stalledCalls = 0;
    auto stalled = SendStalled([&](WebRequest&) { ++stalledCalls; });
    auto aborted = SendStalled([&](WebRequest&) { ++stalledCalls; });
    auto other = WebRequest::Get(server_.Url("/hello"));
    other->Send(queue_);

    // Destroying a request in flight cancels its callback, while the other request in the same
    // queue goes on undisturbed.
    stalled.reset();
    aborted->Abort();
    aborted.reset();  // done, callback still pending: it must not run
    ASSERT_TRUE(PollUntilDone(*other));
    PollFrames(3);
    EXPECT_EQ(other->result(), Result::Success);
    EXPECT_EQ(stalledCalls, 0);
    // The queue has let go of the destroyed requests too, not just of the one that finished.
    EXPECT_EQ(queue_.pendingCount(), 0u);
}

TEST_F(WebRequestTest, CallbacksOfOnePollRunInSendOrder) {
    std::vector<int> order;
    std::vector<std::unique_ptr<WebRequest>> requests;
    for (int i = 0; i < 3; ++i)
        requests.push_back(SendStalled([&order, i](WebRequest&) { order.push_back(i); }));
    // Aborted in the order 2, 0, 1 but reported as 0, 1, 2: callbacks due in one poll follow the
    // order of sending, not of ending.
    requests[2]->Abort();
    requests[0]->Abort();
    requests[1]->Abort();
    PollFrames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(WebRequestTest, CallbackMayDestroyItsRequestAndSendAnother) {
    std::unique_ptr<WebRequest> first = WebRequest::Get(server_.Url("/hello"));
    std::unique_ptr<WebRequest> second;
    std::string firstBody;
    first->Send(queue_, [&](WebRequest& done) {
        // The text is copied before the reset, because done refers to the request that the next
        // line destroys and must not be used after it.
        firstBody = done.text();
        first.reset();
        // The captures are still read here, so the running callback has to outlive its request.
        // Sending now also adds to the queue in the middle of its own poll.
        second = WebRequest::Get(server_.Url("/headers"));
        second->SetRequestHeader("X-Vorro-Token", "again");
        second->Send(queue_);
    });
    // Until the first callback has run, second is null, so it is tested before it is used.
    ASSERT_TRUE(PollUntil([&] { return second && second->isDone(); }));
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(firstBody, "hello, vorro");
    EXPECT_EQ(second->text(), "again|");
}

TEST_F(WebRequestTest, SecondSendAndSendAfterAbortAreIgnored) {
    auto request = WebRequest::Get(server_.Url("/hello"));
    int calls = 0;
    request->Send(queue_, [&](WebRequest&) { ++calls; });
    // Adding 100 makes the cause of a failure plain: 101 means this callback ran, while 2 means
    // the first ran twice.
    request->Send(queue_, [&](WebRequest&) { calls += 100; });
    ASSERT_TRUE(PollUntilDone(*request));
    PollFrames(2);
    EXPECT_EQ(calls, 1);

    auto unsent = WebRequest::Get(server_.Url("/hello"));
    // An abort before sending ends the request for good, so the later Send neither contacts the
    // server nor keeps the callback.
    unsent->Abort();
    EXPECT_TRUE(unsent->isDone());
    unsent->Send(queue_, [&](WebRequest&) { calls += 100; });
    // Enough polls for an answer to arrive, had the request been sent after all.
    PollFrames(20);
    EXPECT_EQ(unsent->result(), Result::Aborted);
    EXPECT_EQ(unsent->text(), "");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(queue_.pendingCount(), 0u);
}

TEST_F(WebRequestTest, ShuttingTheQueueDownAbortsWhatIsInFlight) {
    int calls = 0;
    std::unique_ptr<WebRequest> request;
    {
        // The inner scope destroys the queue while the request lives on, the reverse of the usual
        // order.
        WebRequestQueue shortLived;
        request = WebRequest::Get(server_.Url("/stall"));
        request->Send(shortLived, [&](WebRequest&) { ++calls; });
        for (int i = 0; i < 5; ++i) shortLived.Poll();
    }
    // The queue's end settles the result, but no poll follows, so the callback is never run.
    EXPECT_EQ(request->result(), Result::Aborted);
    EXPECT_EQ(calls, 0);
    // Destroying the request now must not reach back into the queue, which no longer exists.
    request.reset();
}

// The game sends through the current Runtime, whose frame polls the queue at its end.
TEST_F(WebRequestTest, RuntimeFramePollsTheSharedQueue) {
    Runtime runtime;
    runtime.SetFixedFrameTime(1.0f / 60.0f);
    auto request = WebRequest::Get(server_.Url("/hello"));
    int calls = 0;
    request->Send([&](WebRequest&) { ++calls; });
    // A loop of its own, because PollUntil drives the fixture's queue and this request is in the
    // Runtime's.
    auto until = Clock::now() + 10s;
    while (!request->isDone() && Clock::now() < until) {
        runtime.Frame();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(request->result(), Result::Success);
    // Checked without another frame: the callback has run by the time the frame that finished the
    // request returns.
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
