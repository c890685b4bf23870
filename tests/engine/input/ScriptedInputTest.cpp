/*
 * Checks how a ScriptedInput is read from JSON or built by calls, and which events each Poll then
 * hands out. Loading has two levels of failure: an unusable document gives no script and an error
 * text, while a single bad event or screen size is logged and left out of a script that still
 * plays. Events come out by frame number, and in file order within a frame. Each is given out
 * once, so the tests poll with rising frame numbers and use finished() to see that nothing is
 * left.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"

using namespace engine;

namespace {

// Poll adds to the vector it is given, so a new one per call keeps the frames apart. The call also
// uses the events up: it is not a look ahead.
std::vector<InputEvent> PollFrame(ScriptedInput& s, long long frame) {
    std::vector<InputEvent> out;
    s.Poll(frame, out);
    return out;
}

TEST(ScriptedInputTest, FileEventsReachTheirFramesInFileOrderWithinAFrame) {
    // The event for frame 5 stands first in the file, so playing the list as written would give it
    // out too early.
    auto load = ScriptedInput::Parse(R"({
        "screen": [540, 960],
        "events": [
            {"frame": 5, "type": "mouse_up", "x": 3, "y": 4, "button": 1},
            {"frame": 2, "type": "touch_down", "finger": 2, "x": 10.5, "y": 20},
            {"frame": 2, "type": "touch_move", "finger": 2, "x": 11, "y": 21},
            {"frame": 3, "type": "touch_cancel", "finger": 2},
            {"frame": 3, "type": "mouse_down", "x": 1, "y": 2}
        ]})");
    ASSERT_TRUE(load) << load.error;
    ScriptedInput& s = *load.input;
    EXPECT_EQ(s.screenSize(), Vector2(540, 960));
    // The highest frame number in the file, not that of its last entry, which is 3.
    EXPECT_EQ(s.lastFrame(), 5);
    EXPECT_TRUE(PollFrame(s, 1).empty());

    auto f2 = PollFrame(s, 2);
    ASSERT_EQ(f2.size(), 2u);
    EXPECT_EQ(f2[0].type, InputEventType::TouchDown);
    EXPECT_EQ(f2[0].finger, 2);
    EXPECT_EQ(f2[0].position, Vector2(10.5f, 20));
    EXPECT_EQ(f2[1].type, InputEventType::TouchMove);

    auto f3 = PollFrame(s, 3);
    ASSERT_EQ(f3.size(), 2u);
    // The cancel has no x or y in the file and is accepted without them.
    EXPECT_EQ(f3[0].type, InputEventType::TouchCancel);
    EXPECT_EQ(f3[1].type, InputEventType::MouseDown);
    EXPECT_EQ(f3[1].button, 0);  // left unless given

    auto f5 = PollFrame(s, 5);
    ASSERT_EQ(f5.size(), 1u);
    EXPECT_EQ(f5[0].button, 1);
    EXPECT_TRUE(s.finished());
}

// Files need not be sorted: whatever their order, events reach their frames, and events of one
// frame keep their order in the file. Each event carries its place in the file as its x.
struct FileOrder {
    const char* name;
    // Gives the frame number for each of count events. A plain function pointer is enough because
    // the lambdas below capture nothing.
    std::vector<long long> (*frames)(int count);
};

class ScriptedInputFileOrderTest : public ::testing::TestWithParam<FileOrder> {};

TEST_P(ScriptedInputFileOrderTest, EventsComeOutByFrameAndInFileOrderWithinAFrame) {
    // Far more events than a handful, with several sharing a frame, so that a sort which loses
    // file order would be noticed.
    const int count = 3000;
    auto frames = GetParam().frames(count);
    nlohmann::json doc = {{"events", nlohmann::json::array()}};
    for (int i = 0; i < count; ++i)
        doc["events"].push_back({{"frame", frames[i]}, {"type", "mouse_move"}, {"x", i}, {"y", 0}});
    auto load = ScriptedInput::Parse(doc.dump());
    ASSERT_TRUE(load) << load.error;

    std::vector<std::pair<long long, int>> expected;
    for (int i = 0; i < count; ++i) expected.emplace_back(frames[i], i);
    // Compares frames alone, so the order of equal frames rests on the sort being stable;
    // std::sort could swap them and make the expected list wrong.
    std::stable_sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<std::pair<long long, int>> given;
    // Polls one frame after another until the script is used up. The x read back is the event's
    // index in the file, which makes the result comparable with expected.
    for (long long frame = 1; !load.input->finished(); ++frame)
        for (auto& e : PollFrame(*load.input, frame)) given.emplace_back(frame, static_cast<int>(e.position.x));
    EXPECT_EQ(given, expected);
}

// Three shapes of file. With 3000 events, Ascending puts indices 0 to 2 in frame 1 and ends at
// frame 1000; Descending starts at 1 + 3000 / 3 = 1001 and ends at 1; Mixed jumps about.
INSTANTIATE_TEST_SUITE_P(
    Files, ScriptedInputFileOrderTest,
    ::testing::Values(
        FileOrder{"Ascending", [](int n) { std::vector<long long> f; for (int i = 0; i < n; ++i) f.push_back(1 + i / 3); return f; }},
        FileOrder{"Descending", [](int n) { std::vector<long long> f; for (int i = 0; i < n; ++i) f.push_back(1 + (n - i) / 3); return f; }},
        FileOrder{"Mixed", [](int n) {
            // A fixed seed repeats the same file in every run, so a failure can be reproduced.
            std::mt19937 random(11);
            std::vector<long long> f;
            // Frames 1 to 500, about six events each. The remainder is used instead of a
            // distribution, whose results may differ between standard libraries.
            for (int i = 0; i < n; ++i) f.push_back(1 + static_cast<long long>(random() % 500));
            return f;
        }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptedInputTest, EventsOfFramesAlreadyPassedGoOutWithTheNextPoll) {
    ScriptedInput s;
    s.MouseDown(2, {1, 1}).MouseUp(4, {1, 1});
    // The event of frame 2 was not polled in time and comes with frame 3 instead of being lost.
    EXPECT_EQ(PollFrame(s, 3).size(), 1u);
    s.MouseMove(1, {7, 7});  // late: frame 1 has been played
    auto next = PollFrame(s, 4);
    // The late event goes out ahead of the one due now, because frame 1 sorts before frame 4; the
    // frame 2 press is not repeated.
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].type, InputEventType::MouseMove);
    EXPECT_EQ(next[1].type, InputEventType::MouseUp);
}

// One faulty array element, and a piece of text that its log line must contain.
struct BadEvent {
    const char* json;
    const char* message;
};

class ScriptedInputBadEventTest : public ::testing::TestWithParam<BadEvent> {};

TEST_P(ScriptedInputBadEventTest, BadEventIsSkippedWithOneLineTheRestPlays) {
    // The faulty element is put first and a good one after it. That is why the messages name
    // events[0], and why one entry is left.
    std::string text = std::string(R"({"events": [)") + GetParam().json +
                       R"(, {"frame": 1, "type": "mouse_move", "x": 1, "y": 1}]})";
    LogCapture log;
    auto load = ScriptedInput::Parse(text, "level1.json");
    ASSERT_TRUE(load);
    EXPECT_EQ(load.input->entries().size(), 1u);
    // Exactly one line per faulty event; the assert also guards the index below.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(GetParam().message), std::string::npos) << log.Errors()[0];
}

// The coordinate cases close in on the limit: 1e39 does not fit a float, 3e38 does but is still
// refused, and 1000000.5 is just over the 1000000 that another test accepts. Frame 0 is refused
// since frames count from 1.
INSTANTIATE_TEST_SUITE_P(
    Problems, ScriptedInputBadEventTest,
    ::testing::Values(BadEvent{R"(7)", "level1.json: events[0]: expected an object"},
                      BadEvent{R"({"type": "mouse_move", "x": 1, "y": 1})", "events[0].frame:"},
                      BadEvent{R"({"frame": 0, "type": "mouse_move", "x": 1, "y": 1})", "events[0].frame:"},
                      BadEvent{R"({"frame": 1, "type": "tap", "x": 1, "y": 1})", "unknown event type \"tap\""},
                      BadEvent{R"({"frame": 1, "type": "touch_down", "x": 1})", "events[0].y:"},
                      BadEvent{R"({"frame": 1, "type": "mouse_down", "x": 1, "y": 1, "button": 5})",
                               "events[0].button:"},
                      BadEvent{R"({"frame": 1, "type": "touch_up", "x": 1, "y": 1, "finger": -1})",
                               "events[0].finger:"},
                      // Beyond a float, or far enough that fitting it to a screen could overflow.
                      BadEvent{R"({"frame": 1, "type": "mouse_down", "x": 1e39, "y": 1})",
                               "events[0].x: 1e+39 pixels is beyond any screen"},
                      BadEvent{R"({"frame": 1, "type": "touch_move", "x": 1, "y": -1e300})", "events[0].y:"},
                      BadEvent{R"({"frame": 1, "type": "mouse_move", "x": 3e38, "y": 1})", "events[0].x:"},
                      BadEvent{R"({"frame": 1, "type": "mouse_move", "x": 1000000.5, "y": 1})", "events[0].x:"}));

TEST(ScriptedInputTest, UnusableFilesAreRefusedWithAReason) {
    // The first text is not JSON at all; the second is valid JSON without the "events" list. Both
    // errors say which is the case.
    EXPECT_NE(ScriptedInput::Parse("{not json", "a.json").error.find("a.json: not valid JSON"), std::string::npos);
    EXPECT_NE(ScriptedInput::Parse(R"({"frames": []})", "b.json").error.find("\"events\""), std::string::npos);
    // A number beyond a double is a JSON fault like any other, with its place.
    EXPECT_NE(ScriptedInput::Parse(R"({"events": [{"frame": 1e400}]})", "d.json")
                  .error.find("d.json: not valid JSON (malformed JSON at byte 22 (line 1, column 23)"),
              std::string::npos);
    auto missing = ScriptedInput::LoadFile("/nonexistent/replay.json");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("/nonexistent/replay.json"), std::string::npos);
}

TEST(ScriptedInputTest, BadScreenSizeIsIgnoredWithAnError) {
    // A zero, a negative, a value too big for a float, one over the limit and a string in place of
    // a number.
    for (const char* screen : {"[0, 5]", "[540, -960]", "[1e39, 960]", "[540, 2e6]", "[\"540\", 960]"}) {
        // A new capture for each value, so a line logged for an earlier one cannot satisfy the
        // check.
        LogCapture log;
        auto load = ScriptedInput::Parse(std::string(R"({"screen": )") + screen + R"(, "events": []})", "c.json");
        ASSERT_TRUE(load) << screen;
        // The script itself loads; just its screen size is left unset.
        EXPECT_FALSE(load.input->screenSize()) << screen;
        EXPECT_TRUE(log.Contains("c.json: screen:")) << screen;
    }
}

TEST(ScriptedInputTest, PositionsFarOffTheScreenUpToTheLimitPlay) {
    LogCapture log;
    // Exactly 1000000 is still allowed, for the screen and for positions of either sign, and is
    // played back unclamped.
    auto load = ScriptedInput::Parse(R"({"screen": [1000000, 960], "events": [
        {"frame": 1, "type": "mouse_move", "x": -1000000, "y": 1000000}]})");
    ASSERT_TRUE(load);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(load.input->screenSize(), Vector2(1.0e6f, 960));
    auto f1 = PollFrame(*load.input, 1);
    ASSERT_EQ(f1.size(), 1u);
    EXPECT_EQ(f1[0].position, Vector2(-1.0e6f, 1.0e6f));
}

TEST(ScriptedInputTest, LoadsFromAFile) {
    // The process id keeps test processes running at the same time from sharing one file.
    auto path = std::filesystem::temp_directory_path() / ("vorro-input-" + std::to_string(::getpid()) + ".json");
    {
        // The inner block closes the stream, which flushes the text to disk before LoadFile reads
        // it.
        std::ofstream out(path);
        out << R"({"events": [{"frame": 1, "type": "touch_down", "x": 5, "y": 6}]})";
    }
    auto load = ScriptedInput::LoadFile(path.string());
    // Removed ahead of the assert, so a failed load leaves no file behind; the script is in memory
    // by now.
    std::filesystem::remove(path);
    ASSERT_TRUE(load) << load.error;
    auto f1 = PollFrame(*load.input, 1);
    ASSERT_EQ(f1.size(), 1u);
    EXPECT_EQ(f1[0].position, Vector2(5, 6));
}

}  // namespace
