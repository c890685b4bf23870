// Every text of every screen at 540x960, in both languages: one language at a time (Japanese on a
// Japanese system, English otherwise), letters at least 14 pixels tall (11 for the house ad's
// captions), each text inside its rectangle. The screens are written to "ui-screens/lang/".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "ScreensScene.h"
#include "engine/core/Application.h"
#include "engine/ui/TextBase.h"
#include "game/privacy/PrivacyTrackingConsentPrefs.h"
#include "game/ui/UILocalizedText.h"
#include "game/ui/UITitleController.h"

namespace vorro_test {
namespace {

using engine::SystemLanguage;

bool HasJapanese(const std::string& utf8) {
    // Any three-byte sequence from U+3000 up: kana, kanji and full-width forms.
    for (size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xE3 && c <= 0xEF) return true;
    }
    return false;
}

// Pixel rows a sample glyph's ink covers at a size (half coverage or more counts).
int InkHeight(engine::Font& font, const char* sample, int size, int style) {
    auto run = font.RenderRun(sample, size, style);
    if (!run) return 0;
    int top = -1, bottom = -1;
    for (int y = 0; y < run->height(); ++y)
        for (int x = 0; x < run->width(); ++x)
            if (run->GetPixel(x, y).a >= 128) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

// How tall the smallest letters of a run are on screen: the x of lower-case text, the H of
// capitals and digits, a kana of Japanese.
int LetterHeight(engine::Font& font, const engine::TextRun& run) {
    bool lower = std::any_of(run.text.begin(), run.text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    bool upper = std::any_of(run.text.begin(), run.text.end(),
                             [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
    int height = 1 << 20;
    if (lower) height = std::min(height, InkHeight(font, "x", run.pixelSize, run.style));
    if (upper) height = std::min(height, InkHeight(font, "H", run.pixelSize, run.style));
    if (HasJapanese(run.text)) height = std::min(height, InkHeight(font, "あ", run.pixelSize, run.style));
    return height == (1 << 20) ? 0 : height;
}

bool UnderHouseAd(engine::Entik* e) {
    for (auto* t = e->transform(); t; t = t->parent())
        if (t->entik()->name() == "HouseAd") return true;
    return false;
}

struct Screen {
    const char* name;
    std::function<void(App::Core::OutGameManager&, ScreensScene&)> show;
};

class TextSizesTest : public ::testing::TestWithParam<SystemLanguage> {};

TEST_P(TextSizesTest, EveryScreenReadsInOneLanguageAtAReadableSize) {
    const bool japanese = GetParam() == SystemLanguage::Japanese;
    UiTestWorld world(540, 960);
    world.rt.application().systemLanguage = GetParam();
    // A player who answered the consent dialog: the settings show the tracking switch.
    Qv::PTT::PrivacyTrackingConsentPrefs::ActivateConsentDialogShown();
    ScreensScene screens(world);
    ASSERT_TRUE(screens.Load());
    world.rt.Frame();
    const std::vector<Screen> shown = {
        {"title", [](auto& o, auto&) { o.Title(false); }},
        {"settings",
         [](auto& o, auto& s) {
             o.Title(false);
             s.Tap("BtnSettings");
         }},
        {"play",
         [](auto& o, auto&) {
             o.SetStageNo(12);
             o.Play(true);
             o.ChangeProgress(0.4f);
         }},
        {"clear", [](auto& o, auto&) { o.Clear(); }},
        {"gameover", [](auto& o, auto&) { o.GameOver(); }},
        {"offline", [](auto& o, auto&) { o.Offline(); }},
        {"hint-notice",
         [](auto& o, auto&) {
             o.Play(false);
             o.PlayController()->ShowHintNotice(false);
         }},
        {"hint-not-ready",
         [](auto& o, auto&) {
             o.Play(false);
             o.PlayController()->ShowHintNotice(true);
         }},
        {"map-locked",
         [](auto& o, auto&) {
             auto* map = o.StageMapController();
             map->Show(30);
             map->TapStage(20);
         }},
    };
    const auto folder = std::filesystem::path(VORRO_BINARY_DIR) / "ui-screens/lang";
    std::filesystem::create_directories(folder);
    auto& og = *screens.outGame;
    int labels = 0;
    for (const auto& screen : shown) {
        SCOPED_TRACE(screen.name);
        og.AllHide();
        if (auto* title = og.TitleController()) title->OnClickSettingsClose();
        // Start each screen with the title in its full form; the screen then hides what it hides.
        screen.show(og, screens);
        world.Seconds(1.2f);
        std::string file = std::string(screen.name) + (japanese ? "-ja" : "-en") + "-540x960.png";
        EXPECT_TRUE(world.rt.Module<engine::RenderSystem>().SaveScreenshot((folder / file).string()));

        for (auto* label : engine::Entik::FindObjectsOfType<engine::TextBase>()) {
            if (label->entik()->scene() != screens.scene || label->text().empty()) continue;
            SCOPED_TRACE(label->entik()->name() + " \"" + label->text() + "\"");
            ++labels;
            const int least = UnderHouseAd(label->entik()) ? 11 : 14;
            const auto& layout = label->layout();
            auto font = label->font();
            ASSERT_TRUE(font && font->valid());
            for (const auto& run : layout.runs) {
                if (run.text.find_first_not_of(" ") == std::string::npos) continue;
                EXPECT_GE(LetterHeight(*font, run), least) << "run \"" << run.text << "\" at " << run.pixelSize << " px";
            }
            auto* rect = label->entik()->GetComponent<engine::RectTransform>();
            EXPECT_LE(layout.bounds.width, rect->rect().width + 1.0f) << "the text fits its rectangle";
            if (!japanese) EXPECT_FALSE(HasJapanese(label->text())) << "English only";
            if (auto* localized = label->entik()->GetComponent<App::Core::UILocalizedText>())
                EXPECT_EQ(label->text(), japanese ? localized->Japanese : localized->English);
        }
    }
    EXPECT_GE(labels, 20);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextSizesTest,
                         ::testing::Values(SystemLanguage::Japanese, SystemLanguage::English),
                         [](const auto& info) { return info.param == SystemLanguage::Japanese ? "ja" : "en"; });

// The English line under every Japanese label is gone: a label of the screens holds one
// language, and both languages are there to choose from.
TEST(LocalizedLabelsTest, EveryLabelHasBothLanguagesAndShowsOne) {
    for (SystemLanguage language : {SystemLanguage::Japanese, SystemLanguage::English, SystemLanguage::French}) {
        UiTestWorld world(540, 960);
        world.rt.application().systemLanguage = language;
        ScreensScene screens(world);
        ASSERT_TRUE(screens.Load());
        int localized = 0;
        for (auto* label : engine::Entik::FindObjectsOfType<App::Core::UILocalizedText>(true)) {
            if (label->entik()->scene() != screens.scene) continue;
            ++localized;
            SCOPED_TRACE(label->entik()->name());
            EXPECT_TRUE(HasJapanese(label->Japanese)) << label->Japanese;
            EXPECT_FALSE(HasJapanese(label->English)) << label->English;
            auto* text = label->entik()->GetComponent<engine::TextBase>();
            ASSERT_NE(text, nullptr);
            // Japanese only on a Japanese system; any other language reads English. A hidden label
            // is set when it is first shown.
            if (label->entik()->activeInHierarchy())
                EXPECT_EQ(text->text(), language == SystemLanguage::Japanese ? label->Japanese : label->English);
        }
        EXPECT_GE(localized, 15);
    }
}

}  // namespace
}  // namespace vorro_test
