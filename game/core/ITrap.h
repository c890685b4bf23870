#pragma once
// A trap: the death it causes and the effect it plays on the ball that touched it.
#include "engine/core/Entik.h"
#include "game/core/Define.h"

namespace App::Vorro {

class ITrap {
public:
    virtual ~ITrap() = default;
    virtual App::Core::Define::kDead DeadType() const = 0;
    // `target` is the ball's entik; it is only used during the call.
    virtual void Action(engine::Entik* target) = 0;
};

}  // namespace App::Vorro
