#pragma once
// Whether the app-tracking prompt must be shown: only iOS has one, so never on this platform.
namespace Qv::ATT {

class AttRequiredChecker {
public:
    static bool AttRequired() { return false; }
};

}  // namespace Qv::ATT
