#pragma once
// The engine log: info and warning lines only in development builds, errors always on stderr.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);

    // Info and warning lines reach stderr only while enabled (development builds).
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Listeners see every line, enabled or not (tests and the --trace file read them).
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

private:
    static void Write(LogLevel level, std::string_view message);
};

// Collects every log line while alive; tests use it to assert on what was reported.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    std::vector<std::string> Errors() const;
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); levels_.clear(); }

private:
    int id_;
    std::vector<std::string> lines_;
    std::vector<LogLevel> levels_;
};

}  // namespace engine
