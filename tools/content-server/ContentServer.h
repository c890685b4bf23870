#pragma once
// The development content server: serves assets/content/ on 127.0.0.1.
//
//   GET  /<package>/data_<sheet><version>.json   the stage list: stages/data_<sheet><version>.json
//                                                 when that file exists, else stages/default.json
//   GET  /apps/tracking/                          the tracking-status answer: tracking/<name>.json
//   POST /remote-settings                         the remote settings for the posted
//                                                 "environmentId": settings/<id>.json when that
//                                                 file exists, else settings/default.json
//
// Requested names are matched against the files present, never joined into a path.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace httplib {
class Server;
}

namespace vorro_tools {

class ContentServer {
public:
    struct Options {
        std::filesystem::path contentDir;
        // Which tracking/<name>.json answers the tracking-status request.
        std::string trackingAnswer = "consent";
        // Holds every answer this long, to try the game's time-outs by hand.
        int delayMs = 0;
        // When set, this folder's files are served at "/" too (the web build's page, so one
        // origin serves the page and its content).
        std::filesystem::path webDir;
        // Called with one line per answered request ("GET /apps/tracking/ 200").
        std::function<void(const std::string&)> log;
    };

    explicit ContentServer(Options options);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Binds 127.0.0.1:port (0 picks a free port). The bound port, or nothing on failure.
    std::optional<int> Bind(int port);
    // Serves until Stop; returns false when it could not serve at all.
    bool Listen();
    void Stop();
    bool isRunning() const;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>/": the base address the game's stage list setting takes.
    std::string BaseUrl() const;
    std::string RemoteSettingsUrl() const;

    // The content answered for a stage list / tracking / settings request, for the checks
    // the program runs at start-up; nothing when the file is missing.
    std::optional<std::string> StageList(const std::string& fileName) const;
    std::optional<std::string> TrackingAnswer() const;
    std::optional<std::string> RemoteSettings(const std::string& environmentId) const;

private:
    std::optional<std::string> ReadNamed(const std::string& folder, const std::string& fileName) const;
    void Routes();

    Options options_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
};

// "Tue, 15 Nov 1994 08:12:31 GMT" for now.
std::string HttpDateNow();

}  // namespace vorro_tools
