#pragma once
// Stand-in for the design-event analytics service: design events (colon-separated ids),
// progression events and three custom dimensions that go with every later event. It records
// what it is sent (AnalyticsRecorder, file "design_events.jsonl") only once initialised and
// while event submission is on. Submission starts off, so nothing is recorded until the consent
// flow opts the player in. One per runtime: Current().
//
// Records: a design event is named by its id with {"category":"design"}; a progression event
// is named "<Status>:<progression>" with {"category":"progression","status","progression01"}
// and "score" when given. Set dimensions join the parameters as "custom01".."custom03".
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "platform/analytics/AnalyticsRecorder.h"

namespace vorro_platform {

class DesignEventService : public engine::EngineModule {
public:
    enum class ProgressionStatus { Start, Complete, Fail };
    static constexpr const char* kFileName = "design_events.jsonl";

    DesignEventService();
    static DesignEventService& Current();

    // Starts the service; a later call changes nothing (the consent scene and the root scene
    // both initialise it).
    void Initialize();
    bool isInitialized() const { return initialized_; }
    int initializeCalls() const { return initializeCalls_; }

    void SetEnabledEventSubmission(bool enabled) { submissionEnabled_ = enabled; }
    bool eventSubmissionEnabled() const { return submissionEnabled_; }
    bool isTracking() const { return initialized_ && submissionEnabled_; }

    void AddDesignEvent(const std::string& eventId);
    void AddDesignEvent(const std::string& eventId, float value);
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression01);
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression01, int score);

    void SetCustomDimension01(const std::string& dimension) { dimensions_[0] = dimension; }
    void SetCustomDimension02(const std::string& dimension) { dimensions_[1] = dimension; }
    void SetCustomDimension03(const std::string& dimension) { dimensions_[2] = dimension; }
    // The dimension 1, 2 or 3 as last set (nothing when never set).
    const std::optional<std::string>& customDimension(int number) const;

    static const char* StatusName(ProgressionStatus status);

    const std::vector<AnalyticsRecord>& records() const { return recorder_.records(); }
    void ClearRecords() { recorder_.ClearRecords(); }
    AnalyticsRecorder& recorder() { return recorder_; }

private:
    void Design(const std::string& eventId, std::optional<float> value);
    void Progression(ProgressionStatus status, const std::string& progression01, std::optional<int> score);
    bool Accepts(const std::string& what);
    void Send(const std::string& name, nlohmann::ordered_json parameters);

    bool initialized_ = false;
    int initializeCalls_ = 0;
    bool submissionEnabled_ = false;
    std::optional<std::string> dimensions_[3];
    AnalyticsRecorder recorder_;
};

}  // namespace vorro_platform
