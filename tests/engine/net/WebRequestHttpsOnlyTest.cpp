// Requests limited to https refuse a plain http address. (The same protocol list guards the
// redirects; no test server here speaks TLS, so a redirect from https down to http is not run.)
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestQueue.h"
#include "tests/engine/net/TestServer.h"

namespace engine {
namespace {

void RunUntilDone(WebRequestQueue& queue, WebRequest& request) {
    for (int i = 0; i < 5000 && !request.isDone(); ++i) {
        queue.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    queue.Poll();
}

TEST(WebRequestHttpsOnlyTest, PlainHttpIsRefusedOnlyWhenAsked) {
    vorro_test::TestServer server;
    WebRequestQueue queue;
    for (bool httpsOnly : {false, true}) {
        auto request = WebRequest::Get(server.Url("/hello"));
        request->set_httpsOnly(httpsOnly);
        request->Send(queue);
        RunUntilDone(queue, *request);
        EXPECT_EQ(request->result(), httpsOnly ? WebRequest::Result::ConnectionError : WebRequest::Result::Success)
            << request->error();
        EXPECT_EQ(request->text().empty(), httpsOnly);
    }
}

}  // namespace
}  // namespace engine
