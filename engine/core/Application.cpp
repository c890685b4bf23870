/*
 * Static access to the application state held by the current runtime. Nothing is cached here: each
 * accessor looks the state up again through A(), so it follows whichever runtime is current, and
 * the returned string references point into that state. Most setters only store a value, but the
 * development flag also switches logging, and pausing is passed on to the runtime.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
ApplicationState& A() { return Runtime::Current().application(); }
}  // namespace

const std::string& Application::version() { return A().version; }
const std::string& Application::identifier() { return A().identifier; }
const std::string& Application::productName() { return A().productName; }
bool Application::isDevelopmentBuild() { return A().isDevelopmentBuild; }
// Logging follows the flag, so writing the state field directly would leave the two out of step.
void Application::set_isDevelopmentBuild(bool dev) {
    A().isDevelopmentBuild = dev;
    Log::SetEnabled(dev);
}
int Application::targetFrameRate() { return A().targetFrameRate; }
void Application::set_targetFrameRate(int fps) { A().targetFrameRate = fps; }
RuntimePlatform Application::platform() { return A().platform; }
bool Application::isMobilePlatform() {
    auto p = A().platform;
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

std::string Application::DefaultPersistentDataPath() {
    namespace fs = std::filesystem;
    // A variable that is set but empty counts as missing; otherwise the result would be a relative
    // path.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "vorro").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "vorro").string();
    return (fs::temp_directory_path() / "vorro").string();
}

const std::string& Application::persistentDataPath() {
    auto& a = A();
    // The default is worked out once and stored; a path set earlier takes precedence.
    if (a.persistentDataPath.empty()) a.persistentDataPath = DefaultPersistentDataPath();
    // With an error code a failure is logged instead of thrown, and the path is still returned, so
    // callers must handle a folder that does not exist.
    std::error_code ec;
    std::filesystem::create_directories(a.persistentDataPath, ec);
    if (ec) Log::Error("Application: cannot create the data folder " + a.persistentDataPath + ": " + ec.message());
    return a.persistentDataPath;
}

void Application::set_persistentDataPath(std::string path) { A().persistentDataPath = std::move(path); }

const std::string& Application::assetsPath() { return A().assetsPath; }

SystemLanguage Application::systemLanguage() { return A().systemLanguage; }

// Just raises a flag; stopping is up to the code that polls quitRequested().
void Application::Quit() { A().quitRequested = true; }
bool Application::quitRequested() { return A().quitRequested; }
void Application::SetPaused(bool paused) { Runtime::Current().PauseApplication(paused); }

// Matches by prefix, so region and encoding are ignored: "de_DE.UTF-8" gives German and "pt_BR"
// gives Unknown. An empty locale counts as English.
SystemLanguage Application::LanguageFromLocale(const std::string& locale) {
    auto starts = [&](const char* p) { return locale.rfind(p, 0) == 0; };
    if (starts("ja")) return SystemLanguage::Japanese;
    if (starts("en") || locale == "C" || locale == "POSIX" || locale.empty()) return SystemLanguage::English;
    if (starts("zh")) return SystemLanguage::Chinese;
    if (starts("ko")) return SystemLanguage::Korean;
    if (starts("fr")) return SystemLanguage::French;
    if (starts("de")) return SystemLanguage::German;
    if (starts("es")) return SystemLanguage::Spanish;
    return SystemLanguage::Unknown;
}

}  // namespace engine
