// The coin counter, the gesture hint, the toggle base and the invisible tap target.
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/animation/Animation.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UISystem.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/UserDataHelper.h"
#include "game/ui/BtnToggleView.h"
#include "game/ui/ClickDetector.h"
#include "game/ui/OprationTutorialController.h"
#include "game/ui/UICoinTextController.h"

namespace vorro_test {
namespace {

using App::Core::OprationTutorialController;
using App::Core::PlayingDataManager;
using App::Core::UserDataHelper;

// Gives each test its own world with one canvas, under which the parts are built by hand instead
// of being loaded from a scene.
class SmallPartsTest : public ::testing::Test {
protected:
    SmallPartsTest() {
        canvas = UiTestWorld::Element("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    // Built before the constructor body runs, so the world already exists when the canvas is
    // created.
    UiTestWorld world;
    engine::Entik* canvas = nullptr;
};

TEST_F(SmallPartsTest, CoinCounterShowsTheBalanceAndCountsOnRequest) {
    // Brings the balance to exactly 40 whatever it was before: from 100 it adds -60.
    UserDataHelper::AddHasCoin(40 - UserDataHelper::GetHasCoin());
    auto* e = UiTestWorld::Element("Coins", canvas);
    // The label comes before the controller, which shows the balance on it as soon as it is added,
    // without a frame in between.
    auto* label = e->AddComponent<engine::RichText>();
    e->AddComponent<App::Core::UICoinTextController>();
    EXPECT_EQ(label->text(), "40");

    UserDataHelper::AddHasCoin(10);
    EXPECT_EQ(label->text(), "40") << "refreshed only on request";
    PlayingDataManager::I()->RedrawCoinText(true);
    EXPECT_EQ(label->text(), "40") << "counting starts from the shown number";
    // Starts with the text on show and then takes only changes, so a number that stays up for
    // several frames is listed once.
    std::vector<std::string> shown{label->text()};
    for (int i = 0; i < 20; ++i) {
        world.rt.Frame();
        if (label->text() != shown.back()) shown.push_back(label->text());
    }
    // Ten steps of one, with no number skipped or shown twice, and the count stays at 50 for the
    // rest of the twenty frames.
    EXPECT_EQ(shown, (std::vector<std::string>{"40", "41", "42", "43", "44", "45", "46", "47", "48", "49", "50"}));

    // Without animation, or while the label is hidden, the balance shows at once.
    UserDataHelper::AddHasCoin(5);
    PlayingDataManager::I()->RedrawCoinText(false);
    EXPECT_EQ(label->text(), "55");
    // With the label's object inactive, the balance must appear in full even though the next
    // redraw asks for animation: 55 + 5 gives 60.
    e->SetActive(false);
    UserDataHelper::AddHasCoin(5);
    PlayingDataManager::I()->RedrawCoinText(true);
    EXPECT_EQ(label->text(), "60");
}

TEST_F(SmallPartsTest, CoinCounterWithoutALabelSaysSoAndStaysQuiet) {
    // Set up before the controller is added, so a message logged while it is created counts too.
    engine::LogCapture log;
    UiTestWorld::Element("Coins", canvas)->AddComponent<App::Core::UICoinTextController>();
    PlayingDataManager::I()->RedrawCoinText(true);
    world.rt.RunFrames(3);
    // One line for the whole life of the controller: neither the redraw request nor the three
    // frames may repeat it.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SmallPartsTest, GestureHintShowsOnlyTheChosenHintAndPlaysItsAppeal) {
    auto* root = UiTestWorld::Element("Hints", canvas);
    // Stays inactive until the list of hints is filled, so the controller is switched on with all
    // its hints in place.
    root->SetActive(false);
    std::vector<engine::Entik*> hints;
    for (int i = 0; i < 6; ++i) {
        auto* h = UiTestWorld::Element("Hint" + std::to_string(i), root);
        auto* animation = h->AddComponent<engine::Animation>();
        animation->clips.push_back(engine::Resources::Load<engine::AnimationClip>("UI/Animations/Appeal"));
        hints.push_back(h);
    }
    auto* tutorial = root->AddComponent<OprationTutorialController>();
    engine::FieldList fields;
    tutorial->Reflect(fields);
    // A reference into the controller's own list, found by its reflected name; the cast must match
    // the field's type exactly.
    auto& objects = *static_cast<std::vector<engine::Ref<engine::Entik>>*>(fields.Find("_mTutorialObjects")->address);
    for (auto* h : hints) objects.emplace_back(h);
    root->SetActive(true);

    tutorial->Setup(OprationTutorialController::kOperationType::HoldAndRelease);
    EXPECT_EQ(tutorial->type(), OprationTutorialController::kOperationType::HoldAndRelease);
    // The operation type serves as the index into the list: HoldAndRelease selects entry 3, and
    // the other five hints must be off.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(hints[i]->activeSelf(), i == 3) << i;
    tutorial->Appeal();
    EXPECT_TRUE(hints[3]->GetComponent<engine::Animation>()->IsPlaying("Appeal"));
    EXPECT_FALSE(hints[0]->GetComponent<engine::Animation>()->isPlaying());
    tutorial->Hide();
    // Hide switches off the root with all its hints, not just the chosen one.
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(SmallPartsTest, ToggleBaseTakesOrAddsAButtonAndDrawsBothStates) {
    auto* e = UiTestWorld::Element("Toggle", canvas);
    auto* image = e->AddComponent<engine::Image>();
    auto* toggle = e->AddComponent<ZoLib::BtnToggleView>();
    // The button is looked up only after a frame, which gives the view time to add one.
    world.rt.Frame();
    auto* button = e->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << "a button is added when there is none";
    // Exactly one listener: the view has subscribed to the button, and only once, so a press is
    // not handled twice.
    EXPECT_EQ(button->onClick().listenerCount(), 1);
    button->Press();  // the base click does nothing, and nothing breaks

    engine::FieldList fields;
    // The sprites are private to the view, so they are set through its reflected fields, whose
    // names and types must match the casts below.
    toggle->Reflect(fields);
    auto on = engine::Resources::Load<engine::Texture2D>("UI/Sprites/BtnSoundOn");
    auto off = engine::Resources::Load<engine::Texture2D>("UI/Sprites/BtnSoundOff");
    *static_cast<std::shared_ptr<engine::Texture2D>*>(fields.Find("_SpriteOn")->address) = on;
    *static_cast<std::shared_ptr<engine::Texture2D>*>(fields.Find("_SpriteOff")->address) = off;
    // Off first and then on, so the two checks cannot both pass unless Redraw really swaps the
    // sprite.
    toggle->Redraw(false);
    EXPECT_EQ(image->sprite(), off);
    toggle->Redraw(true);
    EXPECT_EQ(image->sprite(), on);
}

TEST_F(SmallPartsTest, ClickDetectorDrawsNothingButTakesTaps) {
    auto& render = world.rt.Module<engine::RenderSystem>();
    // Runs a frame and returns one pixel of what it drew, so each call sees the scene as it is at
    // that moment.
    auto pixel = [&] {
        world.rt.Frame();
        engine::RenderTexture frame(render.screenWidth(), render.screenHeight());
        render.backend().ReadPixels({0, 0, render.screenWidth(), render.screenHeight()}, frame);
        return frame.GetPixel(375, 667);
    };
    // Taken before the detector exists, to have something to compare with.
    engine::Color32 before = pixel();
    auto* e = UiTestWorld::Element("Detector", canvas);
    auto* rect = e->GetComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the element over the whole canvas, so
    // it covers the point that is sampled and tapped.
    rect->set_anchorMin({0, 0});
    rect->set_anchorMax({1, 1});
    rect->set_sizeDelta({0, 0});
    auto* detector = e->AddComponent<ZoLib::ClickDetector>();
    int clicks = 0;
    e->AddComponent<engine::Button>()->onClick().AddListener([&] { ++clicks; });
    // Lets the new element go through a frame before it is drawn and hit directly.
    world.rt.Frame();

    engine::UIMesh mesh;
    // Asks the detector for its mesh without the renderer. This catches a fully transparent quad,
    // which the pixel comparison alone would let through.
    detector->Populate(mesh, 1.0f);
    EXPECT_TRUE(mesh.batches.empty());
    EXPECT_EQ(pixel(), before) << "the screen looks the same with it";

    // The hit must come from the element's rectangle, as there is no mesh to hit. The detector
    // itself is returned, and the button on the same object gets the click.
    EXPECT_EQ(engine::UISystem::Current().Raycast({375, 667}), detector);
    engine::UISystem::Current().PointerDown(-1, {375, 667});
    engine::UISystem::Current().PointerUp(-1, {375, 667});
    // A press and a release over the same element make one click, not two.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vorro_test
