/*
 * Start and PlayStart both lead to Go, and _OnRelease decides which of them gets through. Go
 * launches Run, which waits out the delay, plays the movers it finds and then steps through the
 * poses.
 */
#include "game/stage/StagePartStarter.h"

#include <memory>

#include "engine/core/Entik.h"
#include "game/stage/MoveAlongPositionsController.h"
#include "game/stage/MoveRigidbodyAlongPositionsController.h"
#include "game/stage/MultipleTransformController.h"
#include "game/stage/RotationController.h"

namespace App::Vorro {

void StagePartStarter::Reflect(engine::Reflector& r) {
    r("_OnRelease", _OnRelease);
    r("_Delay", _Delay);
    r("_Poses", _Poses);
    r("_PoseDuration", _PoseDuration);
    r("_PoseHold", _PoseHold);
    r("_PoseRepeat", _PoseRepeat);
}

void StagePartStarter::Start() {
    if (!_OnRelease) Go();
}

void StagePartStarter::PlayStart() {
    if (_OnRelease) Go();
}

void StagePartStarter::Go() {
    // Lets the part start once only; a second routine would drive the same poses against the
    // first.
    if (_mStarted) return;
    _mStarted = true;
    StartCoroutine(Run());
}

engine::Routine StagePartStarter::Run() {
    if (_Delay > 0.0f) co_await engine::WaitForSeconds{_Delay};
    if (auto* mover = GetComponent<App::Core::MoveAlongPositionsController>()) mover->Play();
    if (auto* mover = GetComponent<App::Core::MoveRigidbodyAlongPositionsController>()) mover->Play();
    if (auto* spinner = GetComponent<App::Core::RotationController>()) spinner->Play();
    auto* poses = GetComponent<ZoLib::MultipleTransformController>();
    // The empty-list test also protects the repeat loop, which would otherwise spin without ever
    // yielding a frame.
    if (!poses || _Poses.empty()) co_return;
    do {
        for (int pose : _Poses) {
            // Shared, not on this routine's frame: the tween may outlive the routine.
            auto done = std::make_shared<bool>(false);
            // The next pose waits for this callback and then the hold: at 0.5 and 1 second, three
            // poses take roughly 4.5 seconds a round.
            poses->All(pose, _PoseDuration, [done] { *done = true; });
            while (!*done) co_await engine::NextFrame{};
            if (_PoseHold > 0.0f) co_await engine::WaitForSeconds{_PoseHold};
        }
    } while (_PoseRepeat);
}

}  // namespace App::Vorro
