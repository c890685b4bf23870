// vorro-content-server: serves assets/content/ on 127.0.0.1 for development and tests.
#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>

#include "tools/content-server/ContentServer.h"

namespace {
// A signal handler receives nothing but the signal number, so the server it must stop is reached
// through this pointer. It is null except while main is serving.
vorro_tools::ContentServer* gServer = nullptr;
void OnSignal(int) {
    if (gServer) gServer->Stop();
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Serves the game's stage lists, tracking-status answer and remote settings on 127.0.0.1"};
    int port = 8765;
    vorro_tools::ContentServer::Options options;
    options.contentDir = std::filesystem::path(VORRO_ASSET_DIR) / "content";
    // The option is parsed into a string and copied back into options after parsing.
    std::string contentDir = options.contentDir.string();
    app.add_option("--port", port, "port on 127.0.0.1 (0 picks a free one)")->capture_default_str();
    app.add_option("--content", contentDir, "content folder")->capture_default_str();
    app.add_option("--tracking", options.trackingAnswer,
                   "tracking-status answer: tracking/<NAME>.json (consent, no-consent)")
        ->capture_default_str();
    app.add_option("--delay-ms", options.delayMs, "hold every answer this long")->capture_default_str();
    std::string webDir;
    app.add_option("--web", webDir, "also serve this folder's files at / (the web build, build/web)");
    bool quiet = false;
    app.add_flag("--quiet", quiet, "do not print a line per request");
    // This macro returns from main itself on a bad argument or --help, so nothing below runs in
    // those cases.
    CLI11_PARSE(app, argc, argv);

    options.contentDir = contentDir;
    if (!webDir.empty()) {
        if (!std::filesystem::is_directory(webDir)) {
            std::cerr << "vorro-content-server: " << webDir << " is not a folder (make web builds build/web)\n";
            return 1;
        }
        options.webDir = webDir;
    }
    // With --quiet the log function stays empty, which the server checks before calling it.
    if (!quiet) options.log = [](const std::string& line) { std::cout << line << std::endl; };
    if (!std::filesystem::is_directory(options.contentDir)) {
        std::cerr << "vorro-content-server: " << options.contentDir << " is not a folder\n";
        return 1;
    }

    // The server takes its own copy of options, so every setting must be in place before this
    // line.
    vorro_tools::ContentServer server(options);
    // Binding comes before the addresses are printed, because with --port 0 the real port is known
    // only afterwards.
    if (!server.Bind(port)) {
        std::cerr << "vorro-content-server: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    // Set before the handlers are installed, so that a signal arriving right after them finds the
    // server.
    gServer = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // The closing std::endl flushes the addresses out before Listen blocks, so a script reading
    // them through a pipe is not left waiting.
    std::cout << "Serving " << options.contentDir.string() << " at " << server.BaseUrl() << "\n"
              << "  VORRO_CONTENT_URL=" << server.BaseUrl() << "\n"
              << "  VORRO_REMOTE_SETTINGS_URL=" << server.RemoteSettingsUrl() << std::endl;
    bool served = server.Listen();
    // The server is destroyed when main returns; clearing the pointer first keeps a late signal
    // from reaching a dead object.
    gServer = nullptr;
    return served ? 0 : 1;
}
