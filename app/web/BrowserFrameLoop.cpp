// The browser's frame loop: the page calls one Player::Step per display frame
// (requestAnimationFrame), so nothing ever blocks the page.
#include <emscripten.h>

#include "app/Player.h"

namespace vorro_app {
namespace {

void StepOnce(void* context) {
    auto& player = *static_cast<Player*>(context);
    double started = emscripten_get_now();
    bool goOn = player.Step();
    double spent = emscripten_get_now() - started;
    // The page measures frames and writes saved data back to the browser's storage once a
    // frame changed it (app/web/vorro-page.js).
    EM_ASM({ if (Module.vorroAfterFrame) Module.vorroAfterFrame($0); }, spent);
    if (!goOn) {
        emscripten_cancel_main_loop();
        int code = player.Finish();
        EM_ASM({ if (Module.vorroAfterRun) Module.vorroAfterRun($0); }, code);
    }
}

}  // namespace

void RunInBrowser(Player& player) {
    // 0 frames per second: the display's own rate, through requestAnimationFrame. No simulated
    // infinite loop: Run returns and main with it, the runtime stays (EXIT_RUNTIME is off).
    emscripten_set_main_loop_arg(StepOnce, &player, 0, 0);
}

}  // namespace vorro_app
