/*
 * Checks when the attribution SDK keeps a record, in memory and in its file, and what it must not
 * reveal. Each test obtains the instance with a key through GetInstance, then opts in or out and
 * sends connects and events. A record needs both an opt-in and a non-empty key, and consent is
 * looked at when the call is made.
 */
#include "platform/attribution/AttributionSdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/storage/TempFolder.h"

using vorro_platform::AttributionSdk;

namespace {

// The folder outlives the runtime through the order of the members. FileText gives an empty string
// when the file does not exist.
class AttributionSdkTest : public ::testing::Test {
protected:
    AttributionSdkTest() { engine::Application::set_persistentDataPath(data.path().string()); }
    std::filesystem::path File() const { return data.path() / "Analytics" / AttributionSdk::kFileName; }
    std::string FileText() const {
        std::ifstream in(File());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    vorro_test::TempFolder data;
    engine::Runtime rt;
};

TEST_F(AttributionSdkTest, NothingIsRecordedAnywhereBeforeOptInOrAfterOptOut) {
    auto& sdk = AttributionSdk::GetInstance("TESTKEY");
    sdk.Connect();
    sdk.SendEvent("level_up");
    EXPECT_TRUE(sdk.records().empty());
    EXPECT_FALSE(std::filesystem::exists(File()));

    sdk.OptIn();
    sdk.Connect();
    sdk.SendEvent("level_up");
    // Two records, not four: the calls made before the opt-in are not caught up on.
    ASSERT_EQ(sdk.records().size(), 2u);
    EXPECT_EQ(sdk.records()[0].name, "connect");
    EXPECT_EQ(sdk.records()[1].name, "level_up");

    sdk.OptOut();
    sdk.SendEvent("after_opt_out");
    sdk.Connect();
    EXPECT_EQ(sdk.records().size(), 2u);
    std::string text = FileText();
    // One newline ends each record, so the file matches memory and nothing was added after the
    // opt-out.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_EQ(text.find("after_opt_out"), std::string::npos);
}

TEST_F(AttributionSdkTest, TheApiKeyIsNeverWrittenOrLogged) {
    // Starts before GetInstance so that a key logged while the instance is set up would be caught
    // too.
    engine::LogCapture log;
    auto& sdk = AttributionSdk::GetInstance("SECRETKEY0123456789SECRETKEY0123");
    sdk.OptIn();
    sdk.RegisterAppForAdNetworkAttribution();
    sdk.Connect();
    EXPECT_TRUE(sdk.hasApiKey());
    EXPECT_EQ(FileText().find("SECRETKEY"), std::string::npos);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.find("SECRETKEY"), std::string::npos) << line;
}

TEST_F(AttributionSdkTest, WithoutAKeyNothingIsReported) {
    engine::LogCapture log;
    auto& sdk = AttributionSdk::GetInstance("");
    EXPECT_TRUE(log.Contains("no API key"));
    sdk.OptIn();
    sdk.Connect();
    EXPECT_TRUE(sdk.records().empty());
    // The call is still counted, which separates a connect that was made from one that was
    // recorded.
    EXPECT_EQ(sdk.connects(), 1);
}

}  // namespace
