#pragma once
// The operating system's app-tracking prompt: shows it and answers whether tracking was allowed.
#include "engine/core/Routine.h"

namespace Qv::ATT {

class IAtt {
public:
    virtual ~IAtt() = default;
    virtual engine::Task<bool> ShowAtt() = 0;
};

}  // namespace Qv::ATT
