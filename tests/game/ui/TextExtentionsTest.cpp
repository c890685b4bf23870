#include "game/ui/TextExtentions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestWorld.h"
#include "engine/core/Time.h"

namespace vorro_test {
namespace {

// A label on a canvas, and what it showed frame by frame.
class TextExtentionsTest : public ::testing::Test {
protected:
    TextExtentionsTest() {
        canvas = UiTestWorld::Element("Canvas");
        plain = UiTestWorld::Element("Plain", canvas)->AddComponent<engine::Text>();
        rich = UiTestWorld::Element("Rich", canvas)->AddComponent<engine::RichText>();
    }
    template <class Label>
    std::vector<std::string> Record(Label* label, float seconds) {
        std::vector<std::string> shown{label->text()};
        int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            world.rt.Frame();
            if (shown.back() != label->text()) shown.push_back(label->text());
        }
        return shown;
    }
    // The numbers shown, read back from the texts.
    static std::vector<int> Numbers(const std::vector<std::string>& texts) {
        std::vector<int> out;
        for (const auto& t : texts) out.push_back(TextExtentions::ParseInt(t));
        return out;
    }
    static void ExpectSteps(const std::vector<int>& numbers, int step, int to) {
        ASSERT_GE(numbers.size(), 2u);
        EXPECT_EQ(numbers.back(), to);
        for (size_t i = 1; i + 1 < numbers.size(); ++i) EXPECT_EQ(numbers[i] - numbers[i - 1], step) << "at " << i;
    }

    float dt = 0.02f;
    UiTestWorld world;
    engine::Entik* canvas = nullptr;
    engine::Text* plain = nullptr;
    engine::RichText* rich = nullptr;
};

TEST_F(TextExtentionsTest, TenToThirteenShowsEachNumberForATenthOfASecond) {
    plain->set_text("");
    TextExtentions::NumberAnimation(plain, 0.3f, 10, 13, "");
    EXPECT_EQ(plain->text(), "10") << "the first number shows at once";
    std::vector<std::pair<float, std::string>> changes;
    float start = engine::Time::time();
    std::string last = plain->text();
    for (int i = 0; i < 30; ++i) {
        world.rt.Frame();
        if (plain->text() != last) changes.push_back({engine::Time::time() - start, last = plain->text()});
    }
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].second, "11");
    EXPECT_EQ(changes[1].second, "12");
    EXPECT_EQ(changes[2].second, "13");
    // Each wait lasts at least 0.1 s of game time, ending on the first frame after it.
    float previous = 0.0f;
    for (const auto& [at, text] : changes) {
        EXPECT_GE(at - previous, 0.1f - 1e-4f) << text;
        EXPECT_LE(at - previous, 0.1f + 2 * dt) << text;
        previous = at;
    }
}

TEST_F(TextExtentionsTest, CountingToTheSameNumberSetsNoText) {
    plain->set_text("keep");
    TextExtentions::NumberAnimation(plain, 0.3f, 5, 5, "");
    rich->set_text("keep");
    TextExtentions::NumberAnimation(rich, 0.3f, 5, 5, "<", ">");
    TextExtentions::NumberAnimationWithUnit(rich, 0.3f, 7, 7);
    world.rt.RunFrames(20);
    EXPECT_EQ(plain->text(), "keep");
    EXPECT_EQ(rich->text(), "keep");
}

TEST_F(TextExtentionsTest, StepSizesFollowTheDistance) {
    struct Case {
        int from, to, step;
    };
    for (Case c : {Case{0, 1000, 20}, Case{1000, 0, -20}, Case{0, -30, -1}, Case{3, 40, 1}, Case{0, 149, 2}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        // A long duration, so the wall clock never cuts the count short.
        TextExtentions::NumberAnimation(plain, 10.0f, c.from, c.to, "");
        ExpectSteps(Numbers(Record(plain, 12.0f)), c.step, c.to);
    }
}

TEST_F(TextExtentionsTest, TheWallClockEndsAThousandStepCountAfterItsDuration) {
    world.rt.SetFixedFrameTime(1.0f / 60.0f);
    dt = 1.0f / 60.0f;
    TextExtentions::NumberAnimation(plain, 0.2f, 0, 1000, "");
    auto shown = Record(plain, 0.5f);
    EXPECT_EQ(shown.back(), "1000");
    // Each 4 ms wait lasts a whole frame, so only about a dozen numbers fit into 0.2 s.
    EXPECT_GE(shown.size(), 10u);
    EXPECT_LE(shown.size(), 15u);
}

TEST_F(TextExtentionsTest, TheWallClockIsNotStretchedByTheTimeScale) {
    engine::Time::set_timeScale(0.5f);
    TextExtentions::NumberAnimation(plain, 0.3f, 10, 13, "");
    // At half speed the 0.1 s waits take 0.2 s of wall clock; the count is over after 0.3 s,
    // so 12 is never shown.
    auto shown = Record(plain, 0.5f);
    engine::Time::set_timeScale(1.0f);
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "11", "13"}));
}

TEST_F(TextExtentionsTest, FormsWithoutAStartReadTheLabelAndTakeAFifthOfASecond) {
    plain->set_text("7");
    TextExtentions::NumberAnimation(plain, 5.0f, 9, " pt");
    EXPECT_EQ(Record(plain, 0.3f), (std::vector<std::string>{"7 pt", "8 pt", "9 pt"}));

    plain->set_text("not a number");
    TextExtentions::NumberAnimation(plain, 5.0f, 2, "");
    EXPECT_EQ(Record(plain, 0.3f), (std::vector<std::string>{"0", "1", "2"}));

    // The rich integer form reads the whole text, prefix included: "x5" is no number.
    rich->set_text("x5");
    TextExtentions::NumberAnimation(rich, 5.0f, 2, "x", "!");
    EXPECT_EQ(Record(rich, 0.3f), (std::vector<std::string>{"x0!", "x1!", "x2!"}));

    rich->set_text("12");
    TextExtentions::NumberAnimation(rich, 5.0f, 14, "x", "");
    EXPECT_EQ(Record(rich, 0.3f), (std::vector<std::string>{"x12", "x13", "x14"}));
}

TEST_F(TextExtentionsTest, FloatCountsShowTheFormattedNumberInItsShortestForm) {
    EXPECT_EQ(TextExtentions::ShownFloat(2.04, "F1"), "2");
    EXPECT_EQ(TextExtentions::ShownFloat(2.5, "F1"), "2.5");
    EXPECT_EQ(TextExtentions::ShownFloat(2.456, "F2"), "2.46");
    EXPECT_EQ(TextExtentions::ShownFloat(-0.01, "F1"), "0");
    // Without a fixed-point format the number shows as the float it is, not as its double
    // widening ("0.10000000149011612").
    EXPECT_EQ(TextExtentions::ShownFloat(0.1f, ""), "0.1");
    EXPECT_EQ(TextExtentions::ShownFloat(2.3f, "G"), "2.3");

    // The rising float count: fifty steps, ending on the target.
    rich->set_text("");
    TextExtentions::NumberAnimation(rich, 1.0f, 0.0f, 5.0f, "F1", "$", "");
    auto up = Record(rich, 1.2f);
    EXPECT_EQ(up.front(), "$0");
    EXPECT_EQ(up.back(), "$5");
    EXPECT_GT(up.size(), 40u);

    // A falling float count always steps by one.
    TextExtentions::NumberAnimation(rich, 1.0f, 3.0f, 0.0f, "F1", "", "m");
    EXPECT_EQ(Record(rich, 1.2f), (std::vector<std::string>{"3m", "2m", "1m", "0m"}));

    // Without a start: the text with prefix and suffix removed.
    rich->set_text("$1.5m");
    TextExtentions::NumberAnimation(rich, 9.0f, 0.0f, "F1", "$", "m");
    EXPECT_EQ(Record(rich, 0.3f), (std::vector<std::string>{"$1.5m", "$0.5m", "$0m"}));
}

TEST_F(TextExtentionsTest, UnitCountsShortenEveryShownNumber) {
    TextExtentions::NumberAnimationWithUnit(rich, 1.0f, 0, 5000);
    auto shown = Record(rich, 1.2f);
    EXPECT_EQ(shown.front(), "0");
    EXPECT_EQ(shown.back(), "5K");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "1.5K"), shown.end());
}

TEST_F(TextExtentionsTest, AppendUnit) {
    struct Case {
        int number;
        const char* text;
    };
    for (Case c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1K"}, Case{1500, "1.5K"}, Case{2000, "2K"},
                   Case{10000, "10K"}, Case{12345, "12.3K"}, Case{999999, "1000K"}, Case{1000000, "1M"},
                   Case{2340000, "2.3M"}, Case{-5000, "-5000"}})
        EXPECT_EQ(TextExtentions::AppendUnit(c.number), c.text) << c.number;
}

TEST_F(TextExtentionsTest, ACountStopsWithItsLabel) {
    TextExtentions::NumberAnimation(plain, 1.0f, 0, 50, "");
    world.rt.RunFrames(5);
    plain->entik()->SetActive(false);
    std::string frozen = plain->text();
    world.rt.RunFrames(60);
    EXPECT_EQ(plain->text(), frozen);
    // A label destroyed while it counts: the count goes with it (a sanitizer run catches a
    // count that writes to the freed label).
    TextExtentions::NumberAnimation(rich, 1.0f, 0, 50, "", "");
    world.rt.RunFrames(5);
    engine::Object::Destroy(rich->entik());
    world.rt.RunFrames(60);
    EXPECT_EQ(engine::Entik::Find("Rich"), nullptr);
}

}  // namespace
}  // namespace vorro_test
