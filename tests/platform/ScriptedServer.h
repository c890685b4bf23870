/*
 * Runs a local HTTP server on its own thread and answers each request from a table of replies
 * keyed by path, recording what was asked. The test thread fills the table with On() and reads the
 * record back, while server threads run Answer(), so both sides go through one mutex. A reply
 * marked as stalled parks its request on a condition variable until the table changes, the stall
 * is lifted or the server shuts down. RunFramesUntil() is the other half: it keeps the engine's
 * frames going on the test thread while a request is in flight.
 */
#pragma once
// A real HTTP server on 127.0.0.1 (ephemeral port) in the test process whose answers a test
// sets per path: status, body, an optional Date header, or a stall until released.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"

namespace vorro_test {

class ScriptedServer {
public:
    struct Reply {
        Reply() = default;
        Reply(int s, std::string b, std::optional<std::string> d = std::nullopt, bool hold = false)
            : status(s), body(std::move(b)), date(std::move(d)), stall(hold) {}
        int status = 200;
        std::string body;
        std::optional<std::string> date;  // no Date header when unset
        bool stall = false;               // held until Release() (or the server stops)
    };
    struct Hit {
        std::string method;
        std::string path;
        std::map<std::string, std::string> query;
        std::string body;
    };

    ScriptedServer() {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); };
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        // An idle kept-alive connection is dropped after one second, so it does not hold a server
        // thread for long.
        server_.set_keep_alive_timeout(1);
        // The port is bound before the thread starts, so port_ is set before anything can ask for
        // a URL. The loop below then waits until the server is running, so a test may send its
        // first request straight after construction.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ScriptedServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // Stalled handlers are woken before the server is stopped; otherwise stopping and joining
        // could wait for them to reach their 20 second limit.
        released_.notify_all();
        server_.stop();
        thread_.join();
    }

    void On(const std::string& path, Reply reply) {
        {
            std::lock_guard lock(mutex_);
            replies_[path] = std::move(reply);
        }
        // A request already stalled on this path checks the table again, so setting a reply
        // without a stall both changes the answer and lets it go.
        released_.notify_all();
    }
    // Lets every stalled answer go, and every later one, with the reply set for its path at
    // that moment.
    void Release() {
        {
            std::lock_guard lock(mutex_);
            // Clears the flag in the stored replies, so a reply set afterwards with stall true is
            // held again.
            for (auto& [path, reply] : replies_) reply.stall = false;
        }
        released_.notify_all();
    }
    // Returns a copy made under the lock, so the caller can walk it while further requests arrive.
    std::vector<Hit> hits() const {
        std::lock_guard lock(mutex_);
        return hits_;
    }
    size_t hitCount() const { return hits().size(); }
    // Counts prepared answers, including 404s. A stalled request is already in hits() but not yet
    // counted here.
    size_t answered() const {
        std::lock_guard lock(mutex_);
        return answered_;
    }

    // BaseUrl() ends in a slash, so a leading one is dropped: "/a" and "a" give the same URL.
    std::string Url(const std::string& path) const { return BaseUrl() + path.substr(path.starts_with("/") ? 1 : 0); }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    void Answer(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        Hit hit{req.method, req.path, {}, req.body};
        // A query key that occurs more than once keeps its last value.
        for (auto& [k, v] : req.params) hit.query[k] = v;
        hits_.push_back(std::move(hit));
        auto it = replies_.find(req.path);
        if (it != replies_.end() && it->second.stall) {
            // The wait gives up the mutex, so On(), Release() and other requests can go on
            // meanwhile. After 20 seconds the answer goes out even if still stalled, which keeps a
            // forgotten stall from hanging the run. The reply is then looked up again to use what
            // the table holds now.
            released_.wait_for(lock, std::chrono::seconds(20), [&] {
                auto now = replies_.find(req.path);
                return stopping_ || now == replies_.end() || !now->second.stall;
            });
            it = replies_.find(req.path);
        }
        if (it == replies_.end()) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        } else {
            res.status = it->second.status;
            if (it->second.date) res.set_header("Date", *it->second.date);
            res.set_content(it->second.body, "application/json");
        }
        ++answered_;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Guards the replies, the hits, the answered count and the stopping flag. It is mutable so
    // that the const readers can lock it.
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::map<std::string, Reply> replies_;
    std::vector<Hit> hits_;
    size_t answered_ = 0;
    bool stopping_ = false;
};

// Runs frames (real time passing, as the web requests need) until `done` or the deadline.
inline bool RunFramesUntil(engine::Runtime& rt, const std::function<bool()>& done,
                           std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    // The condition is tested before the deadline, so one that already holds returns true without
    // running a frame. The limit is checked between frames, and a slow frame can overrun it.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        rt.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace vorro_test
