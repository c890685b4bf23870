/*
 * Exercises a house-ad panel built from prefab data inside a software-rendered UI scene. The
 * fixture registers component types and points the asset database at its root before a prefab is
 * read, and Place then instantiates one and caches its player and contents. Tests call PlayRandom,
 * which picks a clip at once, and then step the scene with Render or RunFrames so that the player
 * can prepare and start. What happened is read back from the player's state, sampled pixels,
 * recorded links and captured log lines.
 */
#include "game/services/QvHouseAdController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EntikFile.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/OpenURL.h"
#include "engine/core/Random.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIComponents.h"
#include "engine/video/FfmpegLibrary.h"
#include "engine/video/VideoComponents.h"
#include "HouseAdFrames.h"
#include "game/services/ServicesComponents.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/engine/ui/UITestScene.h"

namespace {

using engine::Color32;

// The two sizes also place VideoCentre's sample: x = 750 / 2 = 375 and y = 1334 / 2 + 235 - 16 -
// 178 = 708. The offsets count from the middle of the screen, so they follow the panel's layout
// and must change with it.
constexpr int kWidth = 750;
constexpr int kHeight = 1334;

// Every fixture constructor calls this and nothing here guards against repeats, so the
// registrations have to tolerate running again for each test in the process.
void RegisterOnce() {
    auto& registry = engine::ComponentRegistry::Get();
    engine::RegisterRenderComponents(registry);
    engine::RegisterUIComponents(registry);
    engine::RegisterVideoComponents(registry);
    engine::RegisterVideoAssets();
    RegisterServicesComponents(registry);
}

// The shipped house-ad prefab on a 750x1334 software screen (one canvas unit per pixel).
class QvHouseAdControllerTest : public ::testing::Test {
protected:
    QvHouseAdControllerTest() : ui(kWidth, kHeight) {
        RegisterOnce();
        // With a fixed step, frame counts translate exactly into time: RunFrames(60) is one
        // second, which the playback test's expected frame number relies on.
        ui.rt.SetFixedFrameTime(1.0f / 60.0f);
        ui.rt.Module<engine::AssetDatabase>().SetRoot(VORRO_ASSET_DIR);
        // Seeds the engine's generator identically for each test, so draws taken from it repeat
        // from run to run.
        engine::Random::InitState(15);
    }

    // Instantiates under the canvas and fills the pointers the tests read. The prefab needs a
    // "Contents" child, because the result of Find is used unchecked; the controller and player
    // are looked up on the root object itself.
    QvHouseAdController* Place(engine::Entik* prefab) {
        houseAd = engine::Instantiate(prefab, ui.canvas->transform());
        auto* controller = houseAd->GetComponent<QvHouseAdController>();
        player = houseAd->GetComponent<engine::VideoPlayer>();
        contents = houseAd->transform()->Find("Contents")->entik();
        return controller;
    }
    QvHouseAdController* PlaceShipped() { return Place(engine::Resources::LoadPrefab("UI/HouseAd")); }
    // The same prefab with other clips, links and titles.
    QvHouseAdController* PlaceWith(const nlohmann::json& clips, const nlohmann::json& links, const nlohmann::json& titles) {
        // The JSON is parsed afresh and edited in memory only, so the prefab on disk stays as it
        // is for the other tests.
        std::ifstream in(std::string(VORRO_ASSET_DIR) + "/resources/UI/HouseAd.prefab.json");
        auto doc = nlohmann::json::parse(in);
        // Only the controller's entry changes; the layout, the player and the button remain those
        // of the prefab file.
        for (auto& c : doc["components"])
            if (c["type"] == "QvHouseAdController") {
                c["VideoClips"] = clips;
                c["Links"] = links;
                c["Titles"] = titles;
            }
        // The fixture owns this template for the rest of the test; Place gets a plain pointer to
        // it and instantiates a copy.
        variant = engine::ReadPrefabJson(doc, "house ad variant");
        return Place(variant.get());
    }
    std::string Title() const {
        return houseAd->transform()->Find("Contents/Title")->entik()->GetComponent<engine::RichText>()->text();
    }
    engine::Button* VideoButton() const {
        return houseAd->transform()->Find("Contents/Video")->entik()->GetComponent<engine::Button>();
    }
    // The screen at the video's centre (the panel sits in the middle of the screen).
    Color32 VideoCentre() const { return ui.Pixel(kWidth / 2.0f, kHeight / 2.0f + 235 - 16 - 178); }

    // Declared first and therefore destroyed last, so the runtime inside still exists when the
    // variant template is released.
    engine::testing::UITestScene ui;
    std::unique_ptr<engine::Entik> variant;
    // These pointers own nothing and are set by Place. They are not cleared when their object is
    // destroyed, which is why the destruction tests watch through engine::Ref instead.
    engine::Entik* houseAd = nullptr;
    engine::Entik* contents = nullptr;
    engine::VideoPlayer* player = nullptr;
};

TEST_F(QvHouseAdControllerTest, PlayRandomShowsThePanelAndTitleAtOnceAndTheVideoOncePrepared) {
    auto* ad = PlaceShipped();
    ASSERT_TRUE(ad);
    ASSERT_TRUE(player);
    ui.Render();
    EXPECT_FALSE(contents->activeSelf()) << "hidden until asked";
    ad->PlayRandom();
    EXPECT_TRUE(contents->activeSelf());
    EXPECT_EQ(Title(), ad->Titles[static_cast<size_t>(ad->currentVideoIndex())]);
    EXPECT_EQ(player->clip(), ad->VideoClips[static_cast<size_t>(ad->currentVideoIndex())]);
    // The panel, title and clip are set within the call, but playback has to wait for preparation,
    // which the next Render completes.
    EXPECT_FALSE(player->isPlaying());
    ui.Render();
    EXPECT_TRUE(player->isPlaying()) << "started by the prepared notice";
    ui.rt.RunFrames(60);
    ui.Render();
    // Sixty steps of 1/60 s make one second, so frame 30 means the clip advances at 30 frames a
    // second and not once per engine frame.
    EXPECT_EQ(player->frame(), 30);
    ASSERT_TRUE(ui.frame->SavePNG(std::string(VORRO_BINARY_DIR) + "/house_ad_panel.png"));
    // The video covers its rectangle: not the panel's cream behind it.
    EXPECT_FALSE(engine::testing::IsColor(VideoCentre(), 0xFF, 0xF8, 0xEC, 12));
}

TEST_F(QvHouseAdControllerTest, ThePrefabListsTheClipsTheToolMakesWithTheirTitlesAndLinks) {
    auto* ad = PlaceShipped();
    const auto& made = houseads::Clips();
    // The three size checks are fatal so that the loop below cannot index past the end of a
    // shorter list.
    ASSERT_EQ(ad->VideoClips.size(), made.size());
    ASSERT_EQ(ad->Links.size(), made.size());
    ASSERT_EQ(ad->Titles.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        std::string file = made[i].file;
        ASSERT_TRUE(ad->VideoClips[i]);
        // The asset name is the file name without its last extension: a file X.mp4 must be listed
        // as HouseAds/X.
        EXPECT_EQ(ad->VideoClips[i]->name(), "HouseAds/" + file.substr(0, file.rfind('.')));
        EXPECT_EQ(ad->Titles[i], made[i].title);
        EXPECT_EQ(ad->Links[i], made[i].link);
        EXPECT_TRUE(engine::IsOpenableUrl(ad->Links[i])) << ad->Links[i];
    }
}

TEST_F(QvHouseAdControllerTest, ThreeClipsArePickedUniformly) {
    auto* ad = PlaceShipped();
    constexpr int kPicks = 900;
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < kPicks; ++i) {
        // No frame is run between picks, because the index is already settled when PlayRandom
        // returns.
        ad->PlayRandom();
        int index = ad->currentVideoIndex();
        // The range checks are fatal because the index is used on a three-element array right
        // after them.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        ++counts[index];
    }
    // Chi-square with two degrees of freedom; 13.8 is exceeded by chance once in a thousand.
    double expected = kPicks / 3.0, chi2 = 0;
    // With 300 expected per clip, counts of 320, 290 and 290 give (400 + 100 + 100) / 300 = 2 and
    // pass, while 240, 330 and 330 give (3600 + 900 + 900) / 300 = 18 and fail.
    for (int c : counts) chi2 += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chi2, 13.8) << counts[0] << " " << counts[1] << " " << counts[2];
    for (int c : counts) EXPECT_GT(c, 0);
}

TEST_F(QvHouseAdControllerTest, ATapOpensThePickedClipsLink) {
    auto* ad = PlaceShipped();
    engine::OpenURLRecorder opened;
    for (int i = 0; i < 6; ++i) {
        ad->PlayRandom();
        ui.Render();
        VideoButton()->Press();
        // The total must grow by exactly one per round. A click listener added again on each
        // PlayRandom would open several links from the second round on and fail here.
        ASSERT_EQ(opened.urls().size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(opened.urls().back(), ad->Links[static_cast<size_t>(ad->currentVideoIndex())]);
        // Each title goes with its own store page.
        const std::map<std::string, std::string> pages = {
            {"Merge Balls", "id=com.vorro.mergeballs"}, {"Line Drop", "id=com.vorro.linedrop"}, {"Needle Hop", "id=com.vorro.needlehop"}};
        // The at() lookup throws for a title that is not in the map, so a clip added to the prefab
        // fails this test until its page is listed too.
        EXPECT_NE(opened.urls().back().find(pages.at(Title())), std::string::npos) << Title();
    }
}

// The clip exists and only the link is unusual, with a file scheme. OnClick is called directly, so
// the result does not depend on the button.
TEST_F(QvHouseAdControllerTest, AnUnsafeLinkIsNotOpened) {
    auto* ad = PlaceWith({"HouseAds/HouseAd1"}, {"file:///etc/passwd"}, {"Bad"});
    engine::OpenURLRecorder opened;
    ad->PlayRandom();
    ad->OnClick();
    EXPECT_TRUE(opened.urls().empty());
}

TEST_F(QvHouseAdControllerTest, PlayRandomWhilePlayingPreparesTheNewPick) {
    auto* ad = PlaceShipped();
    ad->PlayRandom();
    // Playback must be past frame 0 before the second pick, or the later check for frame 0 would
    // prove nothing.
    ui.rt.RunFrames(40);
    int first = ad->currentVideoIndex();
    ASSERT_GT(player->frame(), 0);
    int next = first;
    // Random picks may repeat, so this draws until the index differs. It needs at least two clips
    // in the prefab to end.
    while (next == first) {
        ad->PlayRandom();
        next = ad->currentVideoIndex();
    }
    EXPECT_EQ(player->clip(), ad->VideoClips[static_cast<size_t>(next)]);
    EXPECT_EQ(Title(), ad->Titles[static_cast<size_t>(next)]);
    // The position is back at 0 before any frame has run, so the old clip's progress does not
    // carry over to the new pick.
    EXPECT_EQ(player->frame(), 0);
    ui.rt.Frame();
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(QvHouseAdControllerTest, StopHidesThePanelAndStopsThePlayer) {
    auto* ad = PlaceShipped();
    ad->PlayRandom();
    ui.rt.RunFrames(5);
    ad->Stop();
    EXPECT_FALSE(contents->activeSelf());
    EXPECT_FALSE(player->isPlaying());
    // Stopping also drops the preparation, which distinguishes it from a pause.
    EXPECT_FALSE(player->isPrepared());
}

TEST_F(QvHouseAdControllerTest, PlayOnStartPlaysWithoutBeingAsked) {
    std::ifstream in(std::string(VORRO_ASSET_DIR) + "/resources/UI/HouseAd.prefab.json");
    auto doc = nlohmann::json::parse(in);
    // The flag is edited here and not through PlaceWith, so that the prefab keeps its own clips,
    // links and titles.
    for (auto& c : doc["components"])
        if (c["type"] == "QvHouseAdController") c["PlayOnStart"] = true;
    variant = engine::ReadPrefabJson(doc, "house ad on start");
    Place(variant.get());
    // Nothing in this test calls PlayRandom; the controller has to start itself and get the clip
    // prepared within these frames.
    ui.rt.RunFrames(3);
    EXPECT_TRUE(contents->activeSelf());
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(QvHouseAdControllerTest, DestroyingTheHouseAdStopsAndRemovesItsPlayer) {
    auto* ad = PlaceShipped();
    ad->PlayRandom();
    ui.rt.RunFrames(3);
    // A Ref reads as null once its target is destroyed, while the raw player pointer would be left
    // dangling.
    engine::Ref<engine::VideoPlayer> playerRef(player);
    engine::Ref<engine::Image> image(houseAd->transform()->Find("Contents/Video")->entik()->GetComponent<engine::Image>());
    ASSERT_TRUE(image.get());
    // Destroys the controller component alone, not the object it sits on, so the panel around it
    // is expected to survive.
    engine::Object::Destroy(ad);
    // The destruction is checked only after a frame has run, and the Render that follows redraws
    // the screen for the colour check.
    ui.rt.Frame();
    ui.Render();
    EXPECT_FALSE(playerRef.get()) << "the player went with the controller";
    EXPECT_TRUE(image.get()) << "the rest of the panel stays";
    // Stopped before it went: its surface holds no frame, so the panel's cream shows through.
    EXPECT_TRUE(engine::testing::IsColor(VideoCentre(), 0xFF, 0xF8, 0xEC, 12));
}

// Covers the path on which PlayRandom never ran, so removing the player must not depend on a clip
// having been picked.
TEST_F(QvHouseAdControllerTest, DestroyingAnUnusedHouseAdStillRemovesItsPlayer) {
    auto* ad = PlaceShipped();
    engine::Ref<engine::VideoPlayer> playerRef(player);
    ASSERT_TRUE(playerRef.get());
    engine::Object::Destroy(ad);
    ui.rt.Frame();
    EXPECT_FALSE(playerRef.get()) << "the player on its object goes with the controller, used or not";
}

TEST_F(QvHouseAdControllerTest, DestroyingTheWholePanelWhilePlayingIsQuiet) {
    auto* ad = PlaceShipped();
    ad->PlayRandom();
    ui.rt.RunFrames(3);
    // Capture starts after playback is running, so only messages from the teardown count.
    engine::LogCapture log;
    engine::Ref<engine::Entik> panel(houseAd);
    engine::Object::Destroy(houseAd);
    ui.rt.RunFrames(2);
    EXPECT_FALSE(panel.get());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(QvHouseAdControllerTest, ABrokenClipLogsOneLineNamingItAndTheHouseAdShowsNothing) {
    vorro_test::TempFolder folder;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // clip is opened.
    std::ofstream(folder.path() / "Broken.mp4") << "not a video at all";
    engine::LogCapture log;
    auto* ad = PlaceWith({"HouseAds/HouseAd1"}, {"https://example.com/a"}, {"Broken one"});
    // The only clip swapped for one that cannot be decoded.
    ad->VideoClips[0] = engine::VideoClip::FromFile("HouseAds/Broken", (folder.path() / "Broken.mp4").string());
    // Three rounds must still leave one log line: a clip that failed once is not reported again.
    for (int i = 0; i < 3; ++i) {
        ad->PlayRandom();
        ui.Render();
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("HouseAds/Broken"), std::string::npos) << log.Lines()[0];
    EXPECT_FALSE(contents->activeSelf()) << "the house ad shows nothing";
    EXPECT_FALSE(player->isPlaying());
    // Black is what the screen shows with no panel drawn; the panel's cream would fail here just
    // as a video frame would.
    EXPECT_TRUE(engine::testing::IsColor(VideoCentre(), 0, 0, 0, 4));
}

TEST_F(QvHouseAdControllerTest, WithoutFFmpegOneLineSaysSoAndTheHouseAdShowsNothing) {
    auto names = engine::FfmpegLibrary::DefaultNames();
    names.codec = "libavcodec-not-installed.so.0";
    // Set before the prefab is placed, so the first attempt to load the library already meets the
    // missing codec name.
    ui.rt.Module<engine::FfmpegLibrary>().set_names(names);
    engine::LogCapture log;
    auto* ad = PlaceShipped();
    for (int i = 0; i < 4; ++i) {
        ad->PlayRandom();
        ui.Render();
    }
    ASSERT_EQ(log.Lines().size(), 1u) << "one line for the library, none per clip";
    EXPECT_NE(log.Lines()[0].find("libavcodec-not-installed.so.0"), std::string::npos) << log.Lines()[0];
    EXPECT_FALSE(contents->activeSelf()) << "the house ad shows nothing";
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(engine::testing::IsColor(VideoCentre(), 0, 0, 0, 4));
    // Half a second of further frames shows that nothing retries and logs again later on.
    ui.rt.RunFrames(30);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(QvHouseAdControllerTest, AMissingClipIsNamedOnceAndTheHouseAdShowsNothing) {
    // Capture begins before the prefab is read, so the single expected error is counted whether it
    // is logged on reading or on playing.
    engine::LogCapture log;
    auto* ad = PlaceWith({"HouseAds/NoSuchClip"}, {"https://example.com/a"}, {"Missing one"});
    ad->PlayRandom();
    ui.Render();
    ui.rt.RunFrames(3);
    ui.Render();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("HouseAds/NoSuchClip"), std::string::npos) << log.Errors()[0];
    EXPECT_FALSE(contents->activeSelf()) << "the house ad shows nothing";
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(engine::testing::IsColor(VideoCentre(), 0, 0, 0, 4));
}

TEST_F(QvHouseAdControllerTest, AGoodClipAfterABrokenOneShowsThePanelAgain) {
    vorro_test::TempFolder folder;
    std::ofstream(folder.path() / "Broken.mp4") << "not a video at all";
    auto* ad = PlaceWith({"HouseAds/HouseAd1", "HouseAds/HouseAd2"}, {"https://example.com/a", "https://example.com/b"},
                         {"Broken", "Good"});
    ad->VideoClips[0] = engine::VideoClip::FromFile("HouseAds/Broken", (folder.path() / "Broken.mp4").string());
    // Draws until the broken clip comes up. The panel is already hidden when the call returns,
    // without a frame being run.
    do ad->PlayRandom();
    while (ad->currentVideoIndex() != 0);
    EXPECT_FALSE(contents->activeSelf());
    // The broken clip may be drawn again on the way; the good one must still bring the panel back.
    do ad->PlayRandom();
    while (ad->currentVideoIndex() != 1);
    EXPECT_TRUE(contents->activeSelf());
    ui.rt.RunFrames(2);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(Title(), "Good");
}

TEST_F(QvHouseAdControllerTest, AnEmptyClipListIsReportedAndPlaysNothing) {
    engine::LogCapture log;
    auto* ad = PlaceWith(nlohmann::json::array(), nlohmann::json::array(), nlohmann::json::array());
    ad->PlayRandom();
    ad->PlayRandom();
    ad->OnClick();
    // Two PlayRandom calls and a click with nothing picked yield one error between them.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(contents->activeSelf()) << "no empty panel on show";
}

}  // namespace
