#pragma once
// Runs the game: sets up the runtime from the options, loads the first scene and drives frames
// until the window closes, the game quits or the frame budget is spent.
#include <string>

#include "app/PlayerOptions.h"

namespace vorro_app {

// The scene the program starts with when --scene is not given.
std::string DefaultFirstScene();

class Player {
public:
    explicit Player(PlayerOptions options) : options_(std::move(options)) {}
    // The process exit code: 0 when the run ended normally.
    int Run();

private:
    PlayerOptions options_;
};

}  // namespace vorro_app
