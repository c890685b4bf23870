// The vorro program as a player or a tool starts it.
#include <gtest/gtest.h>

#include "PlayerRun.h"
#include "engine/render/Texture.h"

using vorro_test::PlayerRun;

namespace {

TEST(PlayerTest, HelpListsTheOptions) {
    PlayerRun run;
    auto r = run.Run("--help");
    EXPECT_EQ(r.exitCode, 0);
    // Output holds stdout and stderr together, so the help text may arrive on either.
    for (const char* option : {"--headless", "--size", "--scene", "--frames", "--fixed-dt", "--screenshot-every",
                               "--screenshot-dir", "--data-dir", "--dev", "--input", "--trace", "--cutout"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST(PlayerTest, HeadlessRunOfTheDemoWritesScreenshotsAndATrace) {
    PlayerRun run;
    auto r = run.Run("--headless --scene Demo --frames 20 --screenshot-every 10 --screenshot-dir shots --trace trace.jsonl");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // An empty trace would let the loop below pass without checking a line.
    ASSERT_FALSE(r.trace.empty());
    for (const auto& line : r.trace) {
        EXPECT_TRUE(line["frame"].is_number_integer()) << line.dump();
        EXPECT_TRUE(line["t"].is_number()) << line.dump();
        EXPECT_TRUE(line["event"].is_string()) << line.dump();
    }
    EXPECT_TRUE(r.HasEvent("scene_loaded", "name", "Demo"));
    // The exit event carries the number of frames run, which must equal the --frames value.
    EXPECT_TRUE(r.HasEvent("exit", "frames", 20));
    // Every tenth of 20 frames gives two pictures, named by frame number padded to six digits.
    for (const char* name : {"shots/frame_000010.png", "shots/frame_000020.png"}) {
        auto png = engine::Texture2D::LoadPNG(run.Path(name));
        ASSERT_TRUE(png) << name;
        // No --size is given, so this also pins the default screen of 540x960.
        EXPECT_EQ(png->width(), 540);
        EXPECT_EQ(png->height(), 960);
        // Sky at the top, the white panel near the bottom.
        auto top = png->GetPixel(270, 900), panel = png->GetPixel(30, 200);
        // Rows count from the bottom, so y = 900 of 960 lies in the sky and y = 200 in the panel.
        // The limits ask for clearly blue and nearly white, not for exact colours.
        EXPECT_GT(top.b, top.r + 40);
        EXPECT_GT(panel.r, 200);
        EXPECT_GT(panel.g, 200);
    }
}

TEST(PlayerTest, SizeOptionSetsTheScreen) {
    PlayerRun run;
    // The dot is the run's own directory, because Run changes into it before starting the program.
    auto r = run.Run("--headless --size 300x200 --frames 2 --screenshot-every 2 --screenshot-dir . --trace trace.jsonl");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The width is checked in the trace and the height in the picture, so the option has to reach
    // both the renderer and the screenshot.
    EXPECT_TRUE(r.HasEvent("renderer", "width", 300));
    auto png = engine::Texture2D::LoadPNG(run.Path("frame_000002.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->height(), 200);
}

TEST(PlayerTest, UnknownSceneOrBadOptionsExitWithAClearMessage) {
    PlayerRun run;
    auto r = run.Run("--headless --scene NoSuchScene --frames 1");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("no scene named 'NoSuchScene'"), std::string::npos) << r.output;
    // No frame limit is given: the bad size has to end the program by itself.
    auto bad = run.Run("--headless --size big");
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.output.find("--size must look like 540x960"), std::string::npos) << bad.output;
}

TEST(PlayerTest, WithoutADisplayTheProgramPointsToHeadless) {
    // Asking for X with no display, and asking for nothing (SDL then falls back to its
    // invisible "offscreen" driver, which would run a window nobody sees).
    for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11",
                            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"}) {
        PlayerRun run;
        // The env command goes in front of the program and changes the variables for this run
        // only, leaving the test process as it was.
        auto r = run.Run("--frames 1", env);
        // The exact code is checked here, not just a failure, so a script can tell a missing
        // display by the value 2.
        EXPECT_EQ(r.exitCode, 2) << env;
        EXPECT_NE(r.output.find("cannot open a window"), std::string::npos) << r.output;
        // The message has to name both ways on: running headless, or under a virtual display.
        EXPECT_NE(r.output.find("--headless"), std::string::npos);
        EXPECT_NE(r.output.find("xvfb-run"), std::string::npos);
    }
}

TEST(PlayerTest, AnInvisibleVideoDriverAskedForByNameStillRuns) {
    PlayerRun run;
    // The same driver that is refused as a silent fallback is accepted here, because the
    // environment names it.
    auto r = run.Run("--frames 2", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

// A scripted tap on the demo's button and on its "Privacy Policy" link (540 x 960 screen).
TEST(PlayerTest, ScriptedTapsReachTheButtonAndTheLink) {
    PlayerRun run;
    // The recorded screen equals the default one, so positions apply unchanged. The mouse pair
    // moves two pixels between press and release and must still count as a click. The two touch
    // pairs share a height: x = 100 is on the link, x = 420 is to the right of its text.
    run.Write("taps.json", R"({"screen": [540, 960], "events": [
        {"frame": 3, "type": "mouse_down", "x": 270, "y": 88},
        {"frame": 4, "type": "mouse_up", "x": 272, "y": 90},
        {"frame": 6, "type": "touch_down", "finger": 0, "x": 100, "y": 195},
        {"frame": 7, "type": "touch_up", "finger": 0, "x": 100, "y": 195},
        {"frame": 9, "type": "touch_down", "finger": 0, "x": 420, "y": 195},
        {"frame": 10, "type": "touch_up", "finger": 0, "x": 420, "y": 195}]})");
    // Twelve frames outlast the last event, which comes at frame 10.
    auto r = run.Run("--headless --scene Demo --frames 12 --input taps.json --trace trace.jsonl");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.HasEvent("ui_click", "name", "StartButton"));
    EXPECT_TRUE(r.HasEvent("demo_tap", "taps", 1));
    EXPECT_TRUE(r.HasEvent("demo_link", "id", "privacy"));
    int links = 0;
    // HasEvent stops at the first match, so a second link event would go unnoticed without this
    // count.
    for (const auto& line : r.trace) links += line.value("event", "") == "demo_link" ? 1 : 0;
    EXPECT_EQ(links, 1);  // the tap right of the link text names no link
}

TEST(PlayerTest, WindowUnderAVirtualDisplayRendersAndExits) {
    // The shell's command -v succeeds only if the tool is found, so machines without it skip the
    // test and do not fail it.
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    PlayerRun run;
    // The virtual screen of 1080x1920 leaves room for the default window of 540x960, and -a lets
    // xvfb-run pick a free display number.
    auto r = run.Run("--frames 10 --screenshot-every 10 --screenshot-dir . --trace trace.jsonl",
                     "xvfb-run -a -s '-screen 0 1080x1920x24'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // A window either way: drawn by OpenGL where the machine has a GPU, else by the software path.
    EXPECT_TRUE(r.HasEvent("renderer", "name", "window") || r.HasEvent("renderer", "name", "window-software"));
    auto png = engine::Texture2D::LoadPNG(run.Path("frame_000010.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 540);
}

}  // namespace
