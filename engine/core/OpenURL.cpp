#include "engine/core/OpenURL.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#endif

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

#if !defined(__EMSCRIPTEN__)
extern char** environ;
#endif

namespace engine {
namespace {

struct OpenerState {
    std::string program = "xdg-open";
    OpenURLRecorder* recorder = nullptr;
};

OpenerState& State() {
    static OpenerState state;
    return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Logged addresses are cut short: a refused address may be long or hostile.
std::string Shown(std::string_view url) {
    std::string shown;
    for (char c : url.substr(0, 120)) {
        unsigned char u = static_cast<unsigned char>(c);
        shown += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (url.size() > 120) shown += "...";
    return shown;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest || url[rest] == '/') return false;  // no host
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

void SetOpenURLProgram(std::string program) { State().program = std::move(program); }
const std::string& OpenURLProgram() { return State().program; }

OpenURLRecorder::OpenURLRecorder() : previous_(State().recorder) { State().recorder = this; }
OpenURLRecorder::~OpenURLRecorder() {
    if (State().recorder == this) State().recorder = previous_;
}

bool OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("OpenURL: refused \"" + Shown(url) + "\": only http and https addresses are opened");
        return false;
    }
    auto& state = State();
    if (state.recorder) {
        state.recorder->urls_.push_back(url);
        return true;
    }
#if defined(__EMSCRIPTEN__)
    // In a page: a new tab, which gets no handle on the game's page.
    int opened = EM_ASM_INT({
        var w = window.open(UTF8ToString($0), "_blank", "noopener,noreferrer");
        return w === null ? 0 : 1;
    }, url.c_str());
    // With noopener the browser answers null even when the tab opened; only an exception is a refusal.
    (void)opened;
    return true;
#else
    // argv is the program and the address, nothing else; no shell sees the address.
    std::string program = state.program;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    // The browser gets no descriptor of ours beyond the standard three (windows, sockets, files).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Warning("OpenURL: could not start " + program + ": " + std::strerror(error));
        return false;
    }
    // The opener hands the address to the browser and exits; collect it so no zombie is left.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}

}  // namespace engine
