#pragma once
// A runtime for screen tests: every component type of the program, the game's assets, saved
// data in a fresh folder, a screen of a chosen size (software-rendered, so screenshots can be
// taken) and helpers that build small UI trees in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/ComponentCatalog.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace vorro_test {

class UiTestWorld {
public:
    explicit UiTestWorld(int width = 750, int height = 1334, std::filesystem::path dataDir = {}) {
        vorro_app::RegisterEverything();
        engine::InitAssets(VORRO_ASSET_DIR);
        rt.SetFixedFrameTime(0.02f);
        rt.Module<engine::RenderSystem>().SetBackend(engine::CreateSoftwareRenderBackend(width, height));
        rt.Module<engine::AudioSystem>().OpenDevice(engine::AudioDeviceKind::Null);
        ownsDataDir_ = dataDir.empty();
        this->dataDir = ownsDataDir_ ? std::filesystem::temp_directory_path() /
                                           ("vorro-ui-test-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)))
                                     : dataDir;
        if (ownsDataDir_) std::filesystem::remove_all(this->dataDir);
        std::filesystem::create_directories(this->dataDir);
        rt.application().persistentDataPath = this->dataDir.string();
    }
    ~UiTestWorld() {
        if (!ownsDataDir_) return;
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // An entik with a RectTransform under `parent` (a root when null).
    static engine::Entik* Element(const std::string& name, engine::Entik* parent = nullptr) {
        auto* e = parent ? engine::Entik::Create(name, parent->transform()) : engine::Entik::Create(name);
        e->AddComponent<engine::RectTransform>();
        return e;
    }
    void Seconds(float s) { rt.RunFrames(static_cast<int>(s / 0.02f + 0.5f)); }

    engine::Runtime rt;
    std::filesystem::path dataDir;

private:
    bool ownsDataDir_ = true;
};

}  // namespace vorro_test
