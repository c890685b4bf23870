/*
 * Answers the game's content requests over HTTP from JSON files that are read again for each
 * request, so edits show without a restart. The constructor registers the routes; after that Bind
 * must succeed before Listen, which blocks its thread until Stop is called from elsewhere. Each
 * content route picks a body through one of the lookup methods and hands it to a shared answer
 * step, which adds the delay, the headers and the 404. The lookups need no running server and can
 * be called directly.
 */
#include "tools/content-server/ContentServer.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

namespace vorro_tools {

// HTTP dates are in GMT whatever the local zone, hence gmtime_r, which also fills a local struct
// instead of a static one shared between request threads.
std::string HttpDateNow() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return text;
}

ContentServer::ContentServer(Options options)
    : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
    // Seconds an idle kept-alive connection may hold on to a worker thread.
    server_->set_keep_alive_timeout(2);
    Routes();
}

ContentServer::~ContentServer() { Stop(); }

// On failure port_ keeps its earlier value, 0 at first, so BaseUrl is meaningful only after a
// successful Bind.
std::optional<int> ContentServer::Bind(int port) {
    if (port == 0) {
        int bound = server_->bind_to_any_port("127.0.0.1");
        if (bound <= 0) return std::nullopt;
        port_ = bound;
    } else {
        if (!server_->bind_to_port("127.0.0.1", port)) return std::nullopt;
        port_ = port;
    }
    return port_;
}

bool ContentServer::Listen() { return server_->listen_after_bind(); }
void ContentServer::Stop() {
    if (server_) server_->stop();
}
bool ContentServer::isRunning() const { return server_->is_running(); }

std::string ContentServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
std::string ContentServer::RemoteSettingsUrl() const { return BaseUrl() + "remote-settings"; }

// The name is compared with each directory entry, so one such as "../x.json" can match nothing. A
// missing folder only sets ec and leaves the loop with no entries, which gives the same empty
// result as a missing file.
std::optional<std::string> ContentServer::ReadNamed(const std::string& folder, const std::string& fileName) const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(options_.contentDir / folder, ec)) {
        if (!entry.is_regular_file(ec) || entry.path().filename().string() != fileName) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return std::nullopt;
}

std::optional<std::string> ContentServer::StageList(const std::string& fileName) const {
    if (auto exact = ReadNamed("stages", fileName)) return exact;
    return ReadNamed("stages", "default.json");
}

// Unlike the other two lookups this has no default file: an unknown answer name becomes a 404.
std::optional<std::string> ContentServer::TrackingAnswer() const {
    return ReadNamed("tracking", options_.trackingAnswer + ".json");
}

std::optional<std::string> ContentServer::RemoteSettings(const std::string& environmentId) const {
    // Without this check an empty id would look for a file named just ".json".
    if (!environmentId.empty())
        if (auto exact = ReadNamed("settings", environmentId + ".json")) return exact;
    return ReadNamed("settings", "default.json");
}

void ContentServer::Routes() {
    // The handlers below capture this lambda by value, because it is a local that is gone once
    // Routes returns. The delay comes before the body check, so a 404 is held as long as a real
    // answer.
    auto answer = [this](httplib::Response& res, const std::optional<std::string>& body) {
        if (options_.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options_.delayMs));
        res.set_header("Date", HttpDateNow());
        res.set_header("Cache-Control", "no-store");
        if (!body) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            return;
        }
        res.set_content(*body, "application/json; charset=utf-8");
    };

    // The second group is the file name and the first is ignored: "/game/data_Stage1.json" asks
    // StageList for "data_Stage1.json".
    server_->Get(R"(/([A-Za-z0-9_-]+)/(data_[A-Za-z0-9._-]+\.json))",
                 [this, answer](const httplib::Request& req, httplib::Response& res) {
                     answer(res, StageList(req.matches[2]));
                 });
    server_->Get("/apps/tracking/", [this, answer](const httplib::Request&, httplib::Response& res) {
        answer(res, TrackingAnswer());
    });
    // Parsing without exceptions lets a GET with no body, malformed JSON or an id that is not a
    // string all fall through to an empty id, and so to the default settings.
    auto settings = [this, answer](const httplib::Request& req, httplib::Response& res) {
        std::string environmentId;
        auto body = nlohmann::json::parse(req.body, nullptr, false);
        if (!body.is_discarded() && body.is_object() && body.contains("environmentId") &&
            body["environmentId"].is_string())
            environmentId = body["environmentId"].get<std::string>();
        answer(res, RemoteSettings(environmentId));
    };
    server_->Post("/remote-settings", settings);
    server_->Get("/remote-settings", settings);

    if (!options_.webDir.empty()) {
        // Browsers compile WebAssembly while it streams in only when it arrives as
        // application/wasm.
        server_->set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
        server_->set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
        server_->set_mount_point("/", options_.webDir.string());
    }

    server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        // The path only: queries and bodies may carry identifiers.
        if (options_.log) options_.log(req.method + " " + req.path + " " + std::to_string(res.status));
    });
}

}  // namespace vorro_tools
