#pragma once
// The gateway to the operating system's haptic feedback (the notification, impact and selection
// kinds that iOS offers). The desktop and Android builds have no haptic device behind it: every
// request is accepted, recorded (tests and the debug tools read the record) and felt by nobody.
#include <cstdint>
#include <vector>

namespace HapticPlugin {

enum class NotificationFeedback : int32_t { Success = 0, Warning = 1, Error = 2 };
enum class ImpactFeedback : int32_t { Light = 0, Midium = 1, Heavy = 2 };

// One request, as it reached the gateway.
struct HapticRequest {
    enum class Kind { Notification, Impact, Selection, TapButton };
    Kind kind;
    int32_t feedback;  // the NotificationFeedback or ImpactFeedback value; 0 for the others
    bool delivered;    // isVibrateOn was set: a device would have played it

    bool operator==(const HapticRequest&) const = default;
};

class HapticManager {
public:
    // The gateway's own master switch; nothing in the game changes it.
    static inline bool isVibrateOn = true;

    static void Notification(NotificationFeedback feedback);
    static void Impact(ImpactFeedback feedback);
    static void Selection();
    // An impact for a button tap.
    static void TapButton();
    static bool IsSupport() { return true; }

    // Every request since the last ClearRequests, oldest first. Only the newest few thousand
    // are kept, so a long session does not grow it without end.
    static const std::vector<HapticRequest>& Requests();
    // Requests that a device would have played.
    static int DeliveredCount();
    static void ClearRequests();

private:
    static void Record(HapticRequest::Kind kind, int32_t feedback);
};

}  // namespace HapticPlugin
