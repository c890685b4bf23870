// The game in its window, drawn by OpenGL, against the same frames drawn headless in software:
// stages with their recorded solutions replayed under Xvfb, screenshots compared pixel by pixel.
// Skipped where xvfb-run is missing or gives no OpenGL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "PlayerRun.h"
#include "engine/render/Texture.h"

using vorro_test::PlayerRun;

namespace {

constexpr const char* kXvfb = "xvfb-run -a -s '-screen 0 1080x1920x24'";

bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// Fraction of pixels whose colour differs by more than `tolerance` in any channel.
double DifferingFraction(const engine::Texture& a, const engine::Texture& b, int tolerance) {
    int differ = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i) {
        const auto &p = a.pixels()[i], &q = b.pixels()[i];
        if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance)
            ++differ;
    }
    return static_cast<double>(differ) / a.pixels().size();
}

class WindowDrawing : public ::testing::TestWithParam<int> {};

TEST_P(WindowDrawing, OpenGlInTheWindowShowsWhatTheSoftwarePathShows) {
    if (!HaveXvfb()) GTEST_SKIP() << "no xvfb-run";
    int stage = GetParam();
    std::string common = "--scene VorroStage --stage " + std::to_string(stage) + " --input '" + VORRO_ASSET_DIR +
                         "/solutions/Stage" + std::to_string(stage) +
                         ".input.json' --size 540x960 --fixed-dt 0.02 --frames 90 --screenshot-every 90";
    PlayerRun gl, cpu;
    auto window = gl.Run(common + " --renderer window --screenshot-dir . --trace trace.jsonl", kXvfb);
    ASSERT_EQ(window.exitCode, 0) << window.output;
    bool drawnByGl = false;
    for (const auto& line : window.trace)
        if (line.value("event", "") == "renderer") drawnByGl = line.value("backend", "") == "opengl-window";
    if (!drawnByGl) GTEST_SKIP() << "the window found no OpenGL: " << window.output;
    auto headless = cpu.Run(common + " --headless --screenshot-dir .");
    ASSERT_EQ(headless.exitCode, 0) << headless.output;

    auto a = engine::Texture2D::LoadPNG(gl.Path("frame_000090.png"));
    auto b = engine::Texture2D::LoadPNG(cpu.Path("frame_000090.png"));
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->width(), b->width());
    ASSERT_EQ(a->height(), b->height());
    EXPECT_LT(DifferingFraction(*a, *b, 24), 0.03);
}

INSTANTIATE_TEST_SUITE_P(Stages, WindowDrawing, ::testing::Values(1, 6, 12),
                         [](const auto& info) { return "Stage" + std::to_string(info.param); });

}  // namespace

namespace {

// F11 under Xvfb, where no window manager applies full screen: the game keeps drawing at the
// window's real size (540x960), before and after a second F11, on both window paths.
class FullScreenRefused : public ::testing::TestWithParam<const char*> {};

TEST_P(FullScreenRefused, TheFrameFollowsTheWindowsRealSize) {
    if (!HaveXvfb() || std::system("command -v xdotool > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run or xdotool";
    PlayerRun run;
    // The program (with its options, as PlayerRun gives them) starts in the background; the
    // keys follow once its window is up.
    run.Write("keys.sh",
              "#!/bin/sh\n"
              "\"$@\" &\n"
              "w=$(xdotool search --sync --name Vorro | head -1)\n"
              "sleep 1\n"
              "xdotool key --window $w F11; sleep 0.5; xdotool key --window $w F12; sleep 0.5\n"
              "xdotool key --window $w F11; sleep 0.5; xdotool key --window $w F12; sleep 0.5\n"
              "xdotool key --window $w Escape\n"
              "wait\n");
    auto r = run.Run(std::string("--scene VorroStage --stage 1 --size 540x960 --frames 900 --screenshot-dir . --renderer ") +
                         GetParam(),
                     std::string(kXvfb) + " sh keys.sh");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(run.dir)) {
        if (entry.path().extension() != ".png") continue;
        auto png = engine::Texture2D::LoadPNG(entry.path().string());
        ASSERT_TRUE(png);
        EXPECT_EQ(png->width(), 540) << entry.path();
        EXPECT_EQ(png->height(), 960) << entry.path();
        ++shots;
    }
    EXPECT_EQ(shots, 2);
}

INSTANTIATE_TEST_SUITE_P(Windows, FullScreenRefused, ::testing::Values("window", "window-software"),
                         [](const auto& info) { return std::string(info.param) == "window" ? "OpenGl" : "Software"; });

}  // namespace
