#pragma once
// The switch of one tracking-capable service: start it if needed and turn its tracking on or off.
#include "engine/core/Routine.h"

namespace Qv::PTT {

class IPrivacyTrackingTool {
public:
    virtual ~IPrivacyTrackingTool() = default;
    // Starts the service if it needs starting and applies `isOptIn`; ends when the tool is ready.
    virtual engine::Task<void> Init(bool isOptIn) = 0;
    virtual void OptIn() = 0;
    virtual void OptOut() = 0;
    // The tool's type name, for the log and the trace.
    virtual const char* ToolName() const = 0;
};

}  // namespace Qv::PTT
