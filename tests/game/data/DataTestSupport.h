#pragma once
// A fresh world for the data tests: a runtime, an empty data folder, and an asset folder that
// holds the shipped configuration and stage list plus the game's scenes and stage layouts.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "game/stage/StageComponents.h"
#include "tests/engine/storage/TempFolder.h"

namespace vorro_test {

// Sets or clears environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
public:
    ~ScopedEnvironment() {
        for (auto& [name, old] : saved_) {
            if (old) ::setenv(name.c_str(), old->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    void Set(const std::string& name, const std::string& value) {
        Remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void Clear(const std::string& name) {
        Remember(name);
        ::unsetenv(name.c_str());
    }

private:
    void Remember(const std::string& name) {
        if (saved_.count(name)) return;
        const char* old = std::getenv(name.c_str());
        saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline const std::filesystem::path kShippedAssets = VORRO_ASSET_DIR;

struct DataWorld {
    DataWorld() {
        // Nothing from the machine running the tests may leak in.
        env.Clear("VORRO_APP_CONFIG");
        env.Set("XDG_CONFIG_HOME", (config.path() / "xdg").string());
        env.Clear("VORRO_CONTENT_URL");
        env.Clear("VORRO_REMOTE_SETTINGS_URL");

        // The game's scenes and stage layouts, so that lists are checked against the real stage
        // scene (known by its stage play controller) and the real layouts 1 to 24.
        App::Vorro::RegisterStageComponents(engine::ComponentRegistry::Get());
        CopyFilesOf("scenes");
        CopyFilesOf("resources/Stages");
        for (const char* file : {"resources/AppConfig.json", "resources/Stage/StageList.json"}) {
            if (std::filesystem::exists(kShippedAssets / file)) {
                std::filesystem::create_directories((assets.path() / file).parent_path());
                std::filesystem::copy_file(kShippedAssets / file, assets.path() / file);
            }
        }
        Start();
    }

    // A new launch: a new runtime on the same data and asset folders.
    void Restart() {
        runtime.reset();
        Start();
    }

    engine::Runtime& rt() { return *runtime; }
    const std::filesystem::path& dataPath() const { return data.path(); }
    const std::filesystem::path& assetPath() const { return assets.path(); }

    ScopedEnvironment env;
    TempFolder data;
    TempFolder assets;
    TempFolder config;
    std::optional<engine::Runtime> runtime;
    std::string version = "1.2.0";
    bool developmentBuild = false;

private:
    // The files directly in one folder of the shipped assets (not its subfolders).
    void CopyFilesOf(const std::string& folder) {
        std::filesystem::create_directories(assets.path() / folder);
        for (auto& entry : std::filesystem::directory_iterator(kShippedAssets / folder))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), assets.path() / folder / entry.path().filename());
    }

    void Start() {
        runtime.emplace();
        runtime->application().version = version;
        runtime->application().isDevelopmentBuild = developmentBuild;
        runtime->SetFixedFrameTime(0.02f);
        engine::Application::set_persistentDataPath(data.path().string());
        engine::InitAssets(assets.path().string());
    }
};

}  // namespace vorro_test
