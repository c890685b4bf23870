#pragma once
// A throw-away asset folder and a runtime with whole-quarter-second frames, so clip times in the
// animation tests are exact.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/animation/AnimationComponents.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Runtime.h"

namespace engine::testing {

class TempAssets {
public:
    TempAssets() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("vorro-anim-" + std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "resources");
    }
    ~TempAssets() { std::filesystem::remove_all(root_); }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes a file below the folder ("resources/Anims/Blink.anim.json").
    void Write(const std::string& relative, const std::string& text) const {
        auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::string Path(const std::string& relative) const { return (root_ / relative).string(); }
    std::string root() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

class AnimationFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.25f;

    AnimationFixture() {
        RegisterAnimationAssets();
        RegisterAnimationComponents(ComponentRegistry::Get());
        rt.SetFixedFrameTime(kFrame);
    }
    // Call after writing the files: the folder is scanned once.
    void UseAssets() { InitAssets(assets.root()); }

    TempAssets assets;
    Runtime rt;
};

}  // namespace engine::testing
