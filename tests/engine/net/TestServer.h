/*
 * Offers fixed routes that network tests can request over a real connection. The constructor
 * registers the routes, binds a port, starts the listening thread and returns only when the server
 * is running, so Url can be used straight away. Handlers run on the server's threads while the
 * test runs on its own, which is why the stop flag and the hit counter they share are atomic.
 * Destruction has to release held handlers before it stops the server and joins the thread.
 */
#pragma once
// A real HTTP server on 127.0.0.1 with an ephemeral port, running in the test process.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace vorro_test {

class TestServer {
public:
    static constexpr const char* kDate = "Tue, 15 Nov 1994 08:12:31 GMT";
    static constexpr size_t kBigBytes = 1u << 20;

    TestServer() {
        // In seconds. A short limit keeps idle connections from occupying a worker for long.
        server_.set_keep_alive_timeout(1);
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Date", kDate);
            res.set_content("hello, vorro", "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // The type received goes back in a header of its own, since the reply's Content-Type
            // is fixed below.
            res.set_header("X-Received-Content-Type", req.get_header_value("Content-Type"));
            res.set_content(req.body, "application/octet-stream");
        });
        server_.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
            // A header that was not sent reads as empty, so a request with only the first one set
            // to again gets "again|".
            res.set_content(
                req.get_header_value("X-Vorro-Token") + "|" + req.get_header_value("X-Second"),
                "text/plain");
        });
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            // A 204 answer has no body by definition.
            if (res.status != 204) res.set_content("status body", "text/plain");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/hello");
        });
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the wait, so a test that sees the number rise knows its request is
            // being held.
            ++stallHits_;
            // Holds the answer until the server shuts down (bounded so a fault cannot hang).
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!stopping_ && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content("late", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // Sent with its length stated up front, unlike the chunked route, where a client
            // learns the size only as data arrives.
            res.set_content(std::string(kBigBytes, 'b'), "application/octet-stream");
        });
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [](size_t offset, httplib::DataSink& sink) {
                                                 // The size is exactly 16 chunks of 64 KiB, so the
                                                 // offset lands on the limit and the body is
                                                 // precisely kBigBytes. A size that is not a multiple
                                                 // would overshoot.
                                                 if (offset >= kBigBytes) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::string chunk(64 * 1024, 'c');
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });

        // Binding comes before the thread starts, so the port is known before anyone can ask for
        // it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~TestServer() {
        // Must come first: a handler still waiting in /stall would otherwise hold up the shutdown
        // for as long as 20 s.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }
    int stallHits() const { return stallHits_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> stallHits_{0};
};

}  // namespace vorro_test
