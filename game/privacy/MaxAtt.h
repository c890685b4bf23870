#pragma once
// The game's app-tracking prompt, tied to the ad mediation SDK: it starts the SDK, waits for its
// initialisation and answers the prompt's outcome, which nothing sets on this platform (false).
#include "game/privacy/IAtt.h"

namespace Qv::ATT {

class MaxAtt : public IAtt {
public:
    engine::Task<bool> ShowAtt() override;
};

}  // namespace Qv::ATT
