// Taps on the consent dialog's developer links, through the real UI: a link opens its address,
// anything else on the label opens nothing.
#include <gtest/gtest.h>

#include "PrivacyWorld.h"
#include "engine/core/Entik.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/privacy/DefaultDialog.h"
#include "game/privacy/DialogLink.h"

namespace vorro_test {
namespace {

class DialogLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.PointAtServer();
        world.AnswerTracking(TrackingBody(kConsentMessage));
        ASSERT_TRUE(world.rt().LoadSceneNow("Consent"));
        ASSERT_TRUE(world.RunUntil([] { return engine::Entik::FindObjectOfType<Qv::QvL::DefaultDialog>() != nullptr; }));
        world.rt().RunFrames(2);  // laid out and drawn once
        auto* link = engine::Entik::FindObjectOfType<Qv::QvL::DialogLink>();
        ASSERT_NE(link, nullptr);
        label = link->GetComponent<engine::RichText>();
        ASSERT_NE(label, nullptr);
    }
    // A point of the label's own space on the screen.
    engine::Vector2 OnScreen(engine::Vector2 local) {
        return label->GetComponent<engine::RectTransform>()->localToScreen().Apply(local);
    }
    engine::Vector2 CentreOf(const engine::Rect& r) { return OnScreen({r.x + r.width / 2, r.y + r.height / 2}); }

    PrivacyWorld world;
    engine::RichText* label = nullptr;
    engine::OpenURLRecorder opened;
};

TEST_F(DialogLinkTest, TapOnALinkOpensItsAddress) {
    auto links = label->linkInfo();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].GetLinkID(), "https://vorro.example/terms");
    EXPECT_EQ(links[0].GetLinkText(), "Terms of Service");
    ASSERT_FALSE(links[1].rects.empty());
    world.Click(CentreOf(links[1].rects[0]));
    EXPECT_EQ(opened.urls(), std::vector<std::string>{"https://vorro.example/privacy"});
    world.Click(CentreOf(links[0].rects[0]));
    EXPECT_EQ(opened.urls(), (std::vector<std::string>{"https://vorro.example/privacy", "https://vorro.example/terms"}));
}

TEST_F(DialogLinkTest, TapOutsideBothLinksOpensNothing) {
    auto links = label->linkInfo();
    ASSERT_EQ(links.size(), 2u);
    const engine::Rect terms = links[0].rects[0];
    const engine::Rect area = label->GetComponent<engine::RectTransform>()->rect();
    // On the developer name above the links, right of the terms link, and low in the label
    // below the last link.
    const engine::Vector2 taps[] = {
        OnScreen({terms.x + 20, terms.y + terms.height + 25}),
        OnScreen({terms.x + terms.width + 60, terms.y + terms.height / 2}),
        OnScreen({area.x + area.width - 10, area.y + 4}),
    };
    for (auto tap : taps) {
        ASSERT_TRUE(label->GetComponent<engine::RectTransform>()->ContainsScreenPoint(tap)) << tap.x << "," << tap.y;
        world.Click(tap);
    }
    EXPECT_TRUE(opened.urls().empty());
    // And the dialog is still waiting for its answer.
    EXPECT_FALSE(engine::Entik::FindObjectOfType<Qv::QvL::DefaultDialog>()->isSelected());
}

}  // namespace
}  // namespace vorro_test
