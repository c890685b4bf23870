/*
 * Sends log messages to stderr and to the registered listeners, using one shared state. Info,
 * Warning and Error all go through Write, where the enabled flag holds back only the stderr output
 * of the first two. LogCapture is a listener tied to its own lifetime, storing lines for later
 * queries.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
    bool enabled = false;
    int nextId = 1;
    std::map<int, Log::Listener> listeners;
};

// Built on the first call, so logging works even from another file's static initialisers.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::IsEnabled() { return State().enabled; }

int Log::AddListener(Listener listener) {
    auto& state = State();
    int id = state.nextId++;
    state.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) { State().listeners.erase(id); }

void Log::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    if (level == LogLevel::Error || state.enabled) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        // The view need not end in a null, so its length is passed as the precision.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
    }
    // Copy so a listener may remove itself while being called.
    auto listeners = state.listeners;
    // Runs in the order of adding, since ids grow; a listener removed by an earlier one still gets
    // this message.
    for (auto& [id, listener] : listeners) listener(level, message);
}

LogCapture::LogCapture()
    : id_(Log::AddListener([this](LogLevel level, std::string_view line) {
          // Both lists grow together, so Errors can match them by index.
          lines_.emplace_back(line);
          levels_.push_back(level);
      })) {}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> errors;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (levels_[i] == LogLevel::Error) errors.push_back(lines_[i]);
    return errors;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& line : lines_)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
