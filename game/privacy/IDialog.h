#pragma once
// The consent dialog as the presenter sees it: fill in the texts, then wait for the answer.
#include <string>

#include "engine/core/Routine.h"

namespace Qv::QvL {

class IDialog {
public:
    virtual ~IDialog() = default;
    virtual void SetText(const std::string& messageText, const std::string& developerText) = 0;
    // True for agree.
    virtual engine::Task<bool> WaitConsent() = 0;
};

}  // namespace Qv::QvL
