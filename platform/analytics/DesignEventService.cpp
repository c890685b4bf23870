/*
 * Turns design and progression events into named records. The public overloads narrow to Design or
 * Progression, which ask Accepts first, then reject an empty id and build the parameters. Send
 * finally adds the custom dimensions and hands the event to the recorder.
 */
#include "platform/analytics/DesignEventService.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace vorro_platform {

DesignEventService::DesignEventService() : recorder_(kFileName) {}

DesignEventService& DesignEventService::Current() { return engine::Runtime::Current().Module<DesignEventService>(); }

void DesignEventService::Initialize() {
    // Counts repeated calls too, so the count can exceed one although the service starts once.
    ++initializeCalls_;
    if (initialized_) return;
    initialized_ = true;
    engine::Log::Info("DesignEventService: initialised");
}

const std::optional<std::string>& DesignEventService::customDimension(int number) const {
    // Static because the method returns a reference, which must outlive the call. Numbers outside
    // 1 to 3, such as 0 or 4, get this empty value.
    static const std::optional<std::string> none;
    if (number < 1 || number > 3) return none;
    return dimensions_[number - 1];
}

const char* DesignEventService::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    // Reached only by a value cast from outside the enum.
    return "Start";
}

// nullopt marks an event sent without a value, which keeps it distinct from one sent with 0.
void DesignEventService::AddDesignEvent(const std::string& eventId) { Design(eventId, std::nullopt); }
void DesignEventService::AddDesignEvent(const std::string& eventId, float value) { Design(eventId, value); }

void DesignEventService::AddProgressionEvent(ProgressionStatus status, const std::string& progression01) {
    Progression(status, progression01, std::nullopt);
}
void DesignEventService::AddProgressionEvent(ProgressionStatus status, const std::string& progression01, int score) {
    Progression(status, progression01, score);
}

// Tracking off is the player's choice and drops events quietly; an uninitialised service is
// the game's mistake and says so.
bool DesignEventService::Accepts(const std::string& what) {
    // Comes before the initialisation test, so an uninitialised service stays quiet while
    // submission is off.
    if (!submissionEnabled_) return false;
    if (!initialized_) {
        engine::Log::Warning("DesignEventService: not initialised; dropped " + what);
        return false;
    }
    return true;
}

void DesignEventService::Design(const std::string& eventId, std::optional<float> value) {
    if (!Accepts("design event \"" + eventId + "\"")) return;
    if (eventId.empty()) {
        engine::Log::Warning("DesignEventService: a design event without an id is dropped");
        return;
    }
    nlohmann::ordered_json parameters = {{"category", "design"}};
    if (value) parameters["value"] = *value;
    Send(eventId, std::move(parameters));
}

void DesignEventService::Progression(ProgressionStatus status, const std::string& progression01,
                                     std::optional<int> score) {
    // Built before the checks so that the warning can quote it: Complete with "Level_3" gives
    // "Complete:Level_3".
    std::string name = std::string(StatusName(status)) + ":" + progression01;
    if (!Accepts("progression event \"" + name + "\"")) return;
    // Tests the progression itself, since the joined name is never empty: it holds at least the
    // status and the colon.
    if (progression01.empty()) {
        engine::Log::Warning("DesignEventService: a progression event without a progression is dropped");
        return;
    }
    nlohmann::ordered_json parameters = {{"category", "progression"}, {"status", StatusName(status)}, {"progression01", progression01}};
    if (score) parameters["score"] = *score;
    Send(name, std::move(parameters));
}

void DesignEventService::Send(const std::string& name, nlohmann::ordered_json parameters) {
    static const char* kDimensionKeys[3] = {"custom01", "custom02", "custom03"};
    // Dimensions are read at send time, so changing one leaves earlier records as they were. With
    // the first set to "x", a design event of value 2 carries category, value, then custom01 "x".
    for (int i = 0; i < 3; ++i) {
        if (dimensions_[i]) parameters[kDimensionKeys[i]] = *dimensions_[i];
    }
    recorder_.Record(name, std::move(parameters));
}

}  // namespace vorro_platform
