/*
 * Plays the house-ad clips through a real runtime and checks which frame is on screen after a
 * known number of game frames. Fixed steps of 1/60 s make the expected frame plain arithmetic, and
 * the screen is compared with a drawing of that frame at the probe points. Starting happens in
 * stages: the clip is made ready, the prepared notice goes out on an update, and after Play the
 * game clock then picks the frame. Other tests cover clips that fail, the moment FFmpeg is loaded,
 * FFmpeg being absent, a mesh as the target, and loading by name.
 */
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "HouseAdClips.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/video/FfmpegLibrary.h"
#include "engine/video/VideoComponents.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/engine/ui/UITestScene.h"

namespace engine {
namespace {

using vorro_test::DrawnPixel;
using vorro_test::HouseAdPath;
using vorro_test::Near;

constexpr int kTolerance = 24;
// Two game frames for each frame of a clip that runs at 30 frames a second.
constexpr float kFrame = 1.0f / 60.0f;

// A 360x640 software screen whose whole canvas is the video's image.
class VideoPlayerTest : public ::testing::Test {
protected:
    VideoPlayerTest() : ui(360, 640) {
        ui.rt.SetFixedFrameTime(kFrame);
        // Anchors from 0 to 1 with no extra size stretch the rect over the whole canvas, so a
        // pixel of a 360x640 clip falls on one screen pixel.
        auto* rect = ui.AddRect("Video", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        image = ui.AddImage(rect, Color::white());
        player = rect->entik()->AddComponent<VideoPlayer>();
        player->set_targetImage(image);
        player->prepareCompleted().Add([this](VideoPlayer&) { ++prepared; });
        player->loopPointReached().Add([this](VideoPlayer&) { ++loops; });
    }

    void Use(int clip) { player->set_clip(VideoClip::FromFile(houseads::Clips()[clip].file, HouseAdPath(clip))); }

    // The rendered screen matches drawing k of the clip at every probe point.
    ::testing::AssertionResult ShowsFrame(int clip, int k) {
        const auto& info = houseads::Clips()[clip];
        auto drawing = houseads::DrawFrame(clip, k);
        for (auto [x, y] : vorro_test::ProbePoints()) {
            // Probe points count rows from the top and Pixel from the bottom: in a clip 640 high,
            // y 20 is read at 639 - 20 = 619. The screen must have been rendered first.
            Color32 shown = ui.Pixel(static_cast<float>(x), static_cast<float>(info.height - 1 - y));
            auto drawn = DrawnPixel(drawing, info.width, x, y);
            if (!Near(shown, drawn, kTolerance))
                return ::testing::AssertionFailure() << "frame " << k << " differs at " << x << "," << y << " (shown "
                                                     << int(shown.r) << "," << int(shown.g) << "," << int(shown.b) << ")";
        }
        return ::testing::AssertionSuccess();
    }

    testing::UITestScene ui;
    Image* image = nullptr;
    VideoPlayer* player = nullptr;
    int prepared = 0;
    int loops = 0;
};

TEST_F(VideoPlayerTest, FrameKAppearsOnScreenWhenTheGameClockReachesIt) {
    Use(1);
    player->set_playOnAwake(false);
    player->Play();
    EXPECT_FALSE(player->isPlaying()) << "playing waits for the prepared notice";
    ui.Render();  // the frame Play takes effect in
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(ShowsFrame(1, 0));
    // At 60 game frames a second a 30-frame clip shows frame floor(n / 2) after n more frames.
    int n = 0;
    // 17 gives frame 8, and 60 and 61 both give 30. The last target lies past the end of the clip,
    // where std::min holds the last frame.
    for (int target : {1, 2, 3, 17, 60, 61, 149, 299, 320}) {
        // Render runs a game frame itself, so the loop stops one short of the target.
        for (; n < target - 1; ++n) ui.rt.Frame();
        ui.Render();
        ++n;
        int k = std::min(n / 2, houseads::Clips()[1].frames - 1);
        SCOPED_TRACE("after " + std::to_string(n) + " frames");
        EXPECT_EQ(player->frame(), k);
        EXPECT_TRUE(ShowsFrame(1, k));
    }
    EXPECT_FALSE(player->isPlaying()) << "a clip without looping ends on its last frame";
    // The loop point is announced once even though the clip does not loop.
    EXPECT_EQ(loops, 1);
}

TEST_F(VideoPlayerTest, TheGameClocksTimeScaleSlowsTheVideoUnlessItRunsOnUnscaledTime) {
    Use(0);
    player->Play();
    // Play takes effect in this frame, so it adds nothing to the video's time.
    ui.rt.Frame();
    Time::set_timeScale(0.5f);
    ui.rt.RunFrames(39);
    ui.Render();  // 40 frames at half speed: 1/3 s, frame 10
    EXPECT_EQ(player->frame(), 10);
    EXPECT_TRUE(ShowsFrame(0, 10));
    // Changing the mode keeps the position reached so far: 1/3 s + 1/3 s is frame 20, where scaled
    // time would have given 15.
    player->set_timeUpdateMode(VideoTimeUpdateMode::UnscaledGameTime);
    ui.rt.RunFrames(19);
    ui.Render();  // 20 more frames at full speed: 1/3 s more
    EXPECT_EQ(player->frame(), 20);
    EXPECT_TRUE(ShowsFrame(0, 20));
    // The scale is set through a static function, so it is put back for the tests that follow.
    Time::set_timeScale(1.0f);
}

TEST_F(VideoPlayerTest, LoopingStartsAgainAtTheEnd) {
    Use(2);  // 105 frames: 3.5 s
    player->set_isLooping(true);
    player->Play();
    ui.rt.Frame();
    // 210 frames at 60 a second are the 3.5 s of one full run; 19 more and the one in Render make
    // 20, which is frame 10.
    ui.rt.RunFrames(210 + 19);
    ui.Render();  // 3.5 s + 20 frames: frame 10 of the second run
    EXPECT_EQ(loops, 1);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->frame(), 10);
    EXPECT_TRUE(ShowsFrame(2, 10));
}

TEST_F(VideoPlayerTest, PrepareAnnouncesItselfOnTheNextUpdateWithTheFirstFrameReady) {
    Use(0);
    player->Prepare();
    // Prepare does its work at once, so the texture already has its size, while the notice waits
    // for the next update.
    EXPECT_TRUE(player->isPrepared());
    EXPECT_EQ(prepared, 0);
    EXPECT_EQ(player->texture()->width(), 360);
    EXPECT_EQ(player->texture()->height(), 640);
    ui.Render();
    EXPECT_EQ(prepared, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(ShowsFrame(0, 0));
    ui.rt.RunFrames(10);
    EXPECT_EQ(player->frame(), 0) << "prepared, not playing";
}

TEST_F(VideoPlayerTest, StopClearsTheSurfaceAndANewClipReplacesTheOld) {
    Use(0);
    player->Play();
    ui.rt.RunFrames(20);
    player->Stop();
    ui.Render();
    EXPECT_FALSE(player->isPrepared());
    EXPECT_TRUE(testing::IsColor(ui.Pixel(180, 320), 0, 0, 0)) << "a stopped player shows nothing over the black screen";
    Use(2);
    player->Play();
    ui.Render();
    // The Render above is where Play takes effect; these 7 frames and the Render below make 8,
    // which is frame 4.
    ui.rt.RunFrames(7);
    ui.Render();
    EXPECT_TRUE(ShowsFrame(2, 4));
}

TEST_F(VideoPlayerTest, ABrokenClipLogsOneLineNamingItAndShowsNothing) {
    vorro_test::TempFolder folder;
    auto path = folder.path() / "Broken.mp4";
    std::ofstream(path) << "this is not a video";
    auto clip = VideoClip::FromFile("HouseAds/Broken", path.string());
    player->set_clip(clip);
    std::vector<std::string> errors;
    player->errorReceived().Add([&](VideoPlayer&, const std::string& message) { errors.push_back(message); });
    // Captures from here on, so the log must hold just what the two Play calls lead to.
    LogCapture log;
    player->Play();
    ui.Render();
    ui.rt.RunFrames(5);
    player->Play();  // asked again: still nothing, and no second line
    ui.Render();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("\"HouseAds/Broken\""), std::string::npos) << log.Lines()[0];
    // The log line is written once, but each Play raises its own error, so two calls give two.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(prepared, 0);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(testing::IsColor(ui.Pixel(180, 320), 0, 0, 0));
}

// Whether the process has mapped a library whose file name starts with `name`.
bool ProcessMaps(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    // The slash ties the match to the start of a file name, and a version number after .so does no
    // harm.
    return text.str().find("/" + name) != std::string::npos;
}

// Run inside a fresh process (the test program started again for this test alone), so that no
// earlier test has loaded FFmpeg already; the number of failed checks is the exit code.
class VideoPlayerLoadingTest : public VideoPlayerTest {
protected:
    int LoadsOnFirstPrepare() {
        const char* libraries[] = {"libavformat.so", "libavcodec.so", "libswscale.so", "libavutil.so"};
        int failures = 0;
        // Failures are counted by hand because the parent process sees just the child's exit code
        // and stderr; a failed EXPECT in the child would not reach it.
        auto expect = [&](bool ok, const char* what) {
            if (ok) return;
            std::fprintf(stderr, "FAILED: %s\n", what);
            ++failures;
        };
        Use(0);
        // Keeps the clip from starting by itself, so three frames pass with a clip set but not
        // prepared.
        player->set_playOnAwake(false);
        ui.rt.RunFrames(3);
        for (const char* library : libraries) expect(!ProcessMaps(library), "mapped before any clip was prepared");
        expect(!ui.rt.Module<FfmpegLibrary>().isLoaded(), "loaded before any clip was prepared");
        player->Play();
        ui.Render();
        for (const char* library : libraries) expect(ProcessMaps(library), "not mapped once a clip played");
        expect(player->isPlaying(), "the clip does not play");
        expect(ShowsFrame(0, 0), "the first frame is not on screen");
        return failures;
    }
};

TEST_F(VideoPlayerLoadingTest, FFmpegIsLoadedByTheFirstClipPreparedAndNotBefore) {
    // This style starts the program afresh. The fast style forks the running process, and the
    // child would inherit libraries that earlier tests had mapped.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(LoadsOnFirstPrepare()), ::testing::ExitedWithCode(0), "");
}

TEST(VideoPlayerWithoutFFmpegTest, EveryClipShowsNothingAndOneLineSaysWhy) {
    const FfmpegLibrary::Names real = FfmpegLibrary::DefaultNames();
    struct Case {
        const char* what;
        FfmpegLibrary::Names names;
        const char* named;  // what the log line names
    };
    // Each row replaces one name. The last puts the libavutil name in the libswscale slot, so
    // opening works and looking up the function fails.
    const Case cases[] = {
        {"libavformat missing", {"libavformat-missing.so.0", real.codec, real.scale, real.util}, "libavformat-missing.so.0"},
        {"libavcodec missing", {real.format, "libavcodec-missing.so.0", real.scale, real.util}, "libavcodec-missing.so.0"},
        {"libswscale missing", {real.format, real.codec, "libswscale-missing.so.0", real.util}, "libswscale-missing.so.0"},
        {"libavutil missing", {real.format, real.codec, real.scale, "libavutil-missing.so.0"}, "libavutil-missing.so.0"},
        // A library that opens but lacks a function the decoder calls.
        {"libswscale without its functions", {real.format, real.codec, real.util, real.util}, "sws_getCachedContext"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::UITestScene scene(360, 640);
        scene.rt.SetFixedFrameTime(kFrame);
        // Set before any clip is prepared, because that is when the libraries are loaded.
        scene.rt.Module<FfmpegLibrary>().set_names(c.names);
        auto* rect = scene.AddRect("Video", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* shown = scene.AddImage(rect, Color::white());
        auto* first = rect->entik()->AddComponent<VideoPlayer>();
        first->set_targetImage(shown);
        // A second player with no target shows that the log line is shared: two players fail, one
        // line is written.
        auto* second = Entik::Create("Other")->AddComponent<VideoPlayer>();
        int errors = 0;
        for (auto* p : {first, second}) p->errorReceived().Add([&](VideoPlayer&, const std::string&) { ++errors; });

        LogCapture log;
        first->set_clip(VideoClip::FromFile("HouseAds/HouseAd1", HouseAdPath(0)));
        second->set_clip(VideoClip::FromFile("HouseAds/HouseAd2", HouseAdPath(1)));
        first->Play();
        second->Prepare();
        scene.Render();
        first->Play();  // asked again: still nothing, and no second line
        scene.Render();

        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("FFmpeg"), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.named), std::string::npos) << log.Lines()[0];
        // Play, Prepare and the second Play each raise one error.
        EXPECT_EQ(errors, 3);
        EXPECT_FALSE(first->isPrepared());
        EXPECT_FALSE(first->isPlaying());
        EXPECT_FALSE(second->isPrepared());
        EXPECT_FALSE(scene.rt.Module<FfmpegLibrary>().isLoaded());
        EXPECT_TRUE(testing::IsColor(scene.Pixel(180, 320), 0, 0, 0)) << "the image shows the player's clear texture";
    }
}

// The same frames on a mesh: a quad that fills a 360x640 camera view, its material's main
// texture fed by the player.
TEST(VideoPlayerOnMeshTest, ARenderersMaterialShowsTheFrames) {
    Runtime rt;
    rt.SetFixedFrameTime(kFrame);
    auto& render = rt.Module<RenderSystem>();
    render.SetBackend(CreateSoftwareRenderBackend(360, 640));
    auto* camera = Entik::Create("Main Camera");
    camera->set_tag("MainCamera");
    camera->transform()->set_position({0, 0, -10});
    auto* cam = camera->AddComponent<Camera>();
    cam->set_orthographic(true);
    // An orthographic size is half the view's height, so the view is 10 high and 10 * 360 / 640 =
    // 5.625 wide, the size of the quad below.
    cam->set_orthographicSize(5);
    auto* quad = Entik::Create("Screen");
    quad->AddComponent<MeshFilter>()->set_sharedMesh(PrimitiveMeshes::Quad({10.0f * 360 / 640, 10}));
    auto* renderer = quad->AddComponent<MeshRenderer>();
    renderer->set_sharedMaterial(std::make_shared<Material>("Unlit/Texture"));
    auto* player = quad->AddComponent<VideoPlayer>();
    player->set_targetMaterialRenderer(renderer);
    player->set_clip(VideoClip::FromFile("HouseAds/HouseAd2", HouseAdPath(1)));
    player->Play();
    rt.RunFrames(41);  // the frame Play takes effect in, then 40 more: 2/3 s, frame 20
    RenderTexture frame(360, 640);
    render.backend().ReadPixels({0, 0, 360, 640}, frame);
    EXPECT_EQ(player->frame(), 20);
    auto drawing = houseads::DrawFrame(1, 20);
    for (auto [x, y] : vorro_test::ProbePoints()) {
        // GetPixel counts rows from the bottom, so y 20 is read at 619.
        Color32 shown = frame.GetPixel(x, 639 - y);
        EXPECT_TRUE(Near(shown, DrawnPixel(drawing, 360, x, y), kTolerance)) << x << "," << y;
    }
}

TEST(VideoClipResourcesTest, ClipsLoadByNameFromTheResources) {
    Runtime rt;
    RegisterVideoAssets();
    // The same root HouseAdPath starts from; the name given to Load leaves out the resources
    // folder that the path has to spell out.
    rt.Module<AssetDatabase>().SetRoot(VORRO_ASSET_DIR);
    auto clip = Resources::Load<VideoClip>("HouseAds/HouseAd1");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "HouseAds/HouseAd1");
    // An unknown name gives an empty result, with nothing thrown.
    EXPECT_FALSE(Resources::Load<VideoClip>("HouseAds/Nothing"));
}

}  // namespace
}  // namespace engine
