// Position mappers of scripts and recordings: a script's positions are mapped as they are given
// out, a recording keeps mapped positions while the game gets the source's own.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/InputRecorder.h"
#include "engine/input/ScriptedInput.h"

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::Vector2;

TEST(InputPositionMapper, AScriptMapsEachPositionWhenItIsGivenOutAndLeavesCancelsAlone) {
    engine::ScriptedInput script;
    script.MouseDown(1, {10, 20}).MouseUp(2, {30, 40}).TouchCancel(2, 3);
    float scale = 2.0f;
    script.SetPositionMapper([&scale](Vector2 p) { return Vector2{p.x * scale, p.y * scale}; });
    std::vector<InputEvent> out;
    script.Poll(1, out);
    scale = 3.0f;  // the screen changed between two frames
    script.Poll(2, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].position, (Vector2{20, 40}));
    EXPECT_EQ(out[1].position, (Vector2{90, 120}));
    EXPECT_EQ(out[2].type, InputEventType::TouchCancel);
    EXPECT_EQ(out[2].position, (Vector2{0, 0}));
    // The script itself is unchanged: a second replay maps anew.
    EXPECT_EQ(script.entries()[0].event.position, (Vector2{10, 20}));
}

TEST(InputPositionMapper, ARecordingKeepsMappedPositionsAndTheGameGetsTheSourcesOwn) {
    auto source = std::make_unique<engine::ScriptedInput>();
    source->MouseDown(1, {100, 200}).MouseUp(3, {110, 210});
    engine::InputRecorder recorder(std::move(source));
    recorder.SetPositionMapper([](Vector2 p) { return Vector2{p.x / 2, p.y / 2}; });
    std::vector<InputEvent> game;
    for (long long f = 1; f <= 3; ++f) recorder.Poll(f, game);
    ASSERT_EQ(game.size(), 2u);
    EXPECT_EQ(game[0].position, (Vector2{100, 200}));
    ASSERT_EQ(recorder.entries().size(), 2u);
    EXPECT_EQ(recorder.entries()[0].frame, 1);
    EXPECT_EQ(recorder.entries()[0].event.position, (Vector2{50, 100}));
    EXPECT_EQ(recorder.entries()[1].frame, 3);
    // Written and read back as a script, with its screen size.
    auto replay = engine::ScriptedInput::Parse(recorder.ToJson(Vector2{270, 480}));
    ASSERT_TRUE(replay) << replay.error;
    EXPECT_EQ(replay.input->screenSize(), (Vector2{270, 480}));
    EXPECT_EQ(replay.input->entries()[1].event.position, (Vector2{55, 105}));
}

}  // namespace
