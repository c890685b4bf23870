#pragma once
// Facts about the running program: version, build kind, platform, data folder, language.
#include <string>

namespace engine {

// Platform codes as the game's platform checks expect them.
enum class RuntimePlatform {
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
    LinuxEditor = 16,
};

enum class SystemLanguage { English, Japanese, Chinese, Korean, French, German, Spanish, Unknown };

struct ApplicationState {
    std::string version = "1.0.0";
    std::string identifier = "com.vorro.game";
    std::string productName = "Vorro";
    bool isDevelopmentBuild = false;
    int targetFrameRate = -1;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string persistentDataPath;
    std::string assetsPath;
    SystemLanguage systemLanguage = SystemLanguage::English;
    bool quitRequested = false;
    bool isFocused = true;
};

class Application {
public:
    static const std::string& version();
    static const std::string& identifier();
    static const std::string& productName();
    static bool isDevelopmentBuild();
    static void set_isDevelopmentBuild(bool dev);
    static int targetFrameRate();
    static void set_targetFrameRate(int fps);
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    // The per-user folder for saved data: --data-dir, else $XDG_DATA_HOME/vorro,
    // else ~/.local/share/vorro. Created on first use.
    static const std::string& persistentDataPath();
    static void set_persistentDataPath(std::string path);
    // The folder the scenes and resources are read from.
    static const std::string& assetsPath();
    static SystemLanguage systemLanguage();
    static void Quit();
    static bool quitRequested();
    // Tells every component of the loaded scenes that the application paused or resumed.
    static void SetPaused(bool paused);

    // Reads the language from LANG / LC_ALL / LC_MESSAGES ("ja_JP.UTF-8" is Japanese).
    static SystemLanguage LanguageFromLocale(const std::string& locale);
    static std::string DefaultPersistentDataPath();
};

}  // namespace engine
