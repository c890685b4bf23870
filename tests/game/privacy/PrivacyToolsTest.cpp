// The five privacy tools' own log lines, whole and in order: each operation writes its line
// first, word for word as the privacy library always has (misspelling included).
#include <gtest/gtest.h>

#include "PrivacyWorld.h"
#include "game/privacy/EmberAnalyticsPrivacyTrackingTool.h"
#include "game/privacy/FacebookPrivacyTrackingTool.h"
#include "game/privacy/GameAnalyticsPrivacyTrackingTool.h"
#include "game/privacy/MaxMaxPrivacyTrackingTool.h"
#include "game/privacy/TenjinPrivacyTrackingTool.h"

namespace vorro_test {
namespace {

struct ToolCase {
    std::shared_ptr<Qv::PTT::IPrivacyTrackingTool> tool;
    const char* optIn;
    const char* optOut;
};

TEST(PrivacyToolsTest, EachOperationFirstWritesItsExactLine) {
    PrivacyWorld world;
    const ToolCase cases[] = {
        {std::make_shared<Qv::PTT::FacebookPrivacyTrackingTool>(), "#QvL : FacebookOptIn", "#QvL : FacebookOptOut"},
        {std::make_shared<Qv::PTT::GameAnalyticsPrivacyTrackingTool>(), "#QvL : GameAnalyticeOptIn",
         "#QvL : GameAnalyticsOptOut"},
        {std::make_shared<Qv::PTT::TenjinPrivacyTrackingTool>(), "#QvL : TenjinOptIn", "#QvL : TenjinOptOut"},
        {std::make_shared<Qv::PTT::MaxMaxPrivacyTrackingTool>(), "#QvL : MaxOptIn", "#QvL : MaxOptOut"},
        {std::make_shared<Qv::PTT::EmberAnalyticsPrivacyTrackingTool>(), "#QvL : EmberAnalyticsOptIn",
         "#QvL : EmberAnalyticsOptOut"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool->ToolName());
        for (bool in : {true, false}) {
            engine::LogCapture log;
            if (in)
                c.tool->OptIn();
            else
                c.tool->OptOut();
            ASSERT_FALSE(log.Lines().empty());
            EXPECT_EQ(log.Lines().front(), in ? c.optIn : c.optOut);
            // No other line of the privacy library's own.
            for (size_t i = 1; i < log.Lines().size(); ++i) EXPECT_EQ(log.Lines()[i].rfind("#QvL", 0), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace vorro_test
