/*
 * Records window input while a game runs, saves it, and checks that replaying the file shows the
 * game the same thing. Made-up SDL events go into an SdlInputBackend wrapped by an InputRecorder;
 * later a ScriptedInput loaded from the file takes its place. Observe turns what Input reports
 * into lines of text for both runs, so they can be compared directly.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputBackend.h"

using namespace engine;

namespace {

// SDL gives finger positions as fractions of the window, from 0 to 1, while mouse buttons below
// come in window coordinates.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// What the game saw, frame by frame: touch phases and positions, and mouse presses.
std::vector<std::string> Observe(Runtime& rt, int frames, const std::function<void(int)>& beforeFrame) {
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
        // Runs ahead of the frame, so events fed here are taken in by that very frame. The index
        // starts at 0.
        beforeFrame(i);
        rt.Frame();
        for (auto& t : Input::touches())
            seen.push_back(std::to_string(i) + " touch " + std::to_string(t.fingerId) + " phase " +
                           std::to_string(static_cast<int>(t.phase)) + " at " + std::to_string(t.position.x) + "," +
                           std::to_string(t.position.y));
        if (Input::GetMouseButtonDown(0)) seen.push_back(std::to_string(i) + " mouse down");
        if (Input::GetMouseButtonUp(0)) seen.push_back(std::to_string(i) + " mouse up");
    }
    return seen;
}

TEST(InputRecorderTest, RecordedWindowPlayReplaysTheSameFromItsFile) {
    auto path = std::filesystem::temp_directory_path() / ("vorro-record-" + std::to_string(::getpid()) + ".json");
    std::vector<std::string> live, replayed;
    {
        // Recording and replay each have a Runtime of their own, so frames count from the start
        // again and the recorded frame numbers fit.
        Runtime rt;
        auto* recorder = InputSystem::Get().SetBackend(
            std::make_unique<InputRecorder>(std::make_unique<SdlInputBackend>(200, 100)));
        // The cast holds because the source was created as this type just above. The recorder owns
        // it, so the pointer is valid only as long as the recorder.
        auto* sdl = static_cast<SdlInputBackend*>(recorder->source());
        live = Observe(rt, 8, [&](int i) {
            if (i == 1) sdl->HandleEvent(Finger(SDL_FINGERDOWN, 70, 0.25f, 0.5f));
            if (i == 2) sdl->HandleEvent(Finger(SDL_FINGERMOTION, 70, 0.5f, 0.5f));
            if (i == 4) {  // a tap and a click between two frames
                sdl->HandleEvent(Finger(SDL_FINGERUP, 70, 0.5f, 0.6f));
                // Press and release both arrive ahead of frame 4. The game sees the press in that
                // frame and the release in the next, and the replay has to split them alike.
                sdl->HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 10, 10));
                sdl->HandleEvent(Button(SDL_MOUSEBUTTONUP, 12, 10));
            }
        });
        ASSERT_TRUE(recorder->Save(path.string(), Vector2(200, 100)));
    }
    {
        Runtime rt;
        auto load = ScriptedInput::LoadFile(path.string());
        // Removed before the assertion, so a failed load leaves no file behind.
        std::filesystem::remove(path);
        ASSERT_TRUE(load) << load.error;
        EXPECT_EQ(load.input->screenSize(), Vector2(200, 100));
        InputSystem::Get().SetBackend(std::move(load.input));
        replayed = Observe(rt, 8, [](int) {});
    }
    EXPECT_EQ(replayed, live);
    // Keeps two empty lists from passing as equal. The finger is seen in frames 1 to 4 and the
    // click adds a press and a release, six lines in all.
    EXPECT_GE(live.size(), 6u);
}

TEST(InputRecorderTest, UnwritableFileIsReportedOnce) {
    // No source is needed, since nothing is polled and just the failing save is tried.
    InputRecorder recorder(nullptr);
    LogCapture log;
    EXPECT_FALSE(recorder.Save("/nonexistent/dir/rec.json"));
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
