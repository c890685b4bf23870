#pragma once
// The app-tracking prompt's answer: only iOS has one, so never approved on this platform.
namespace Qv::ATT {

class AttStatusChecker {
public:
    enum class Status : int { Unsupported = -1, NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

    static bool AttApproved() { return false; }
    static Status GetStatus() { return Status::Unsupported; }
};

}  // namespace Qv::ATT
