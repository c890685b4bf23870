// Whole runs of the vorro program from the consent scene: the dialog on screen, a scripted tap
// on "agree", the trace of the decision, and what an opted-out player leaves on disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "PrivacyWorld.h"
#include "tests/app/PlayerRun.h"

namespace vorro_test {
namespace {

namespace fs = std::filesystem;

// Centre of the dialog's agree button on a 750x1334 screen (bottom-left origin): the panel is
// 860 canvas units tall, centred; the button sits 36 units above its bottom, on the right half.
constexpr float kAgreeX = 534.0f;
constexpr float kAgreeY = 323.0f;

std::string TapScript(float x, float y, int frame) {
    return R"({"events": [{"frame": )" + std::to_string(frame) + R"(, "type": "mouse_down", "x": )" + std::to_string(x) +
           R"(, "y": )" + std::to_string(y) + R"(}, {"frame": )" + std::to_string(frame + 1) +
           R"(, "type": "mouse_up", "x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) + "}]}";
}

int Count(const RunResult& r, const std::string& event) {
    int n = 0;
    for (const auto& line : r.trace) n += line.value("event", "") == event;
    return n;
}

const nlohmann::json* First(const RunResult& r, const std::string& event) {
    for (const auto& line : r.trace)
        if (line.value("event", "") == event) return &line;
    return nullptr;
}

// Every analytics file under the data folder, with its size.
std::vector<std::pair<std::string, uintmax_t>> AnalyticsFiles(const PlayerRun& run) {
    std::vector<std::pair<std::string, uintmax_t>> files;
    fs::path folder = run.dir / "data" / "Analytics";
    if (!fs::exists(folder)) return files;
    for (auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.emplace_back(entry.path().filename().string(), entry.file_size());
    return files;
}

class ConsentRunTest : public ::testing::Test {
protected:
    std::string Prefix() const { return "VORRO_TRACKING_SERVER=" + server.BaseUrl() + " LANG=C"; }
    ScriptedServer server;
    PlayerRun run;
};

TEST_F(ConsentRunTest, DialogShowsAndATapOnAgreeStoresTheAnswerAndLoadsTheNextScene) {
    server.On("/apps/tracking/", {200, TrackingBody(kConsentMessage)});
    run.Write("tap.json", TapScript(kAgreeX, kAgreeY, 90));
    auto r = run.Run(
        "--headless --dev --scene Consent --size 750x1334 --frames 200 --input tap.json --trace trace.jsonl "
        "--screenshot-every 60 --screenshot-dir shots",
        Prefix());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(server.hitCount(), 1u);
    EXPECT_TRUE(fs::exists(run.dir / "shots" / "frame_000060.png"));

    const auto* dialog = First(r, "consent_dialog");
    ASSERT_NE(dialog, nullptr) << r.output;
    EXPECT_LT((*dialog)["frame"].get<int>(), 60);  // on screen before the first screenshot
    const auto* consent = First(r, "consent");
    ASSERT_NE(consent, nullptr) << r.output;
    EXPECT_EQ((*consent)["opt_in"], true);
    EXPECT_EQ((*consent)["source"], "dialog");
    EXPECT_GE((*consent)["frame"].get<int>(), 91);  // not before the tap
    EXPECT_EQ(Count(r, "privacy_tool"), 5);
    ASSERT_TRUE(r.HasEvent("scene_loaded", "name", "Consent"));
    bool next = false;
    for (const auto& line : r.trace)
        if (line.value("event", "") == "scene_loaded" && line.value("name", "") != "Consent") {
            next = true;
            EXPECT_GT(line["frame"].get<int>(), (*consent)["frame"].get<int>());
        }
    EXPECT_TRUE(next) << r.output;

    // Every tool was told with the service keys set, and no key shows in the log, the trace or
    // any file the run left behind.
    std::ifstream configFile(fs::path(VORRO_ASSET_DIR) / "resources" / "AppConfig.json");
    auto config = nlohmann::json::parse(configFile);
    std::vector<std::string> keys;
    for (auto& [field, value] : config.items())
        if (field.find("Key") != std::string::npos && value.is_string() && value.get<std::string>().size() >= 16)
            keys.push_back(value.get<std::string>());
    ASSERT_GE(keys.size(), 2u);
    std::vector<std::pair<std::string, std::string>> left = {{"output", r.output}};
    for (auto& entry : fs::recursive_directory_iterator(run.dir))
        if (entry.is_regular_file() && entry.path().extension() != ".png")
            left.emplace_back(entry.path().string(), PlayerRun::Read(entry.path().string()));
    for (const auto& key : keys)
        for (const auto& [where, text] : left) EXPECT_EQ(text.find(key), std::string::npos) << where;

    // The answer is final: the next launch asks nobody and goes straight on.
    auto again = run.Run("--headless --dev --scene Consent --size 750x1334 --frames 60 --trace trace.jsonl", Prefix());
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(server.hitCount(), 1u);
    ASSERT_NE(First(again, "consent"), nullptr);
    EXPECT_EQ((*First(again, "consent"))["source"], "stored");
    EXPECT_EQ((*First(again, "consent"))["opt_in"], true);
    EXPECT_EQ(First(again, "consent_dialog"), nullptr);
}

TEST_F(ConsentRunTest, ARunWithTrackingRefusedLeavesEveryAnalyticsFileEmpty) {
    server.On("/apps/tracking/", {200, TrackingBody("")});
    // The same run opted in leaves records, so the check below can see them.
    {
        PlayerRun optedIn;
        auto r = optedIn.Run("--headless --dev --scene Consent --frames 300 --trace trace.jsonl", Prefix());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        uintmax_t bytes = 0;
        for (auto& [name, size] : AnalyticsFiles(optedIn)) bytes += size;
        EXPECT_GT(bytes, 0u);
    }
    size_t hits = server.hitCount();
    // The ad SDK starts only after the game has left the consent scene (10 s): it is still told no.
    auto r = run.Run(
        "--headless --dev --scene Consent --frames 900 --link-query optout=1 --ad-init-delay 12 --trace trace.jsonl",
        Prefix());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(First(r, "consent"), nullptr);
    EXPECT_EQ((*First(r, "consent"))["opt_in"], false);
    EXPECT_EQ(server.hitCount(), hits);  // the opt-out link made the answer final before any request
    EXPECT_GE(Count(r, "scene_loaded"), 2);  // the game went on past the consent scene
    const auto* timeout = First(r, "privacy_tool_timeout");
    ASSERT_NE(timeout, nullptr) << r.output;
    int started = -1;
    for (const auto& line : r.trace)
        if (line.value("event", "") == "ad" && line.value("kind", "") == "sdk" && line.value("outcome", "") == "initialized")
            started = line["frame"].get<int>();
    EXPECT_GT(started, (*timeout)["frame"].get<int>()) << r.output;
    EXPECT_NE(r.output.find("#QvL : MaxOptOut"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("#QvL : MaxOptIn"), std::string::npos) << r.output;
    for (auto& [name, size] : AnalyticsFiles(run)) EXPECT_EQ(size, 0u) << name;
}

TEST_F(ConsentRunTest, AnAdSdkThatNeverInitialisesStillLetsTheGameOnAfterTenSeconds) {
    server.On("/apps/tracking/", {200, TrackingBody("")});
    auto r = run.Run("--headless --dev --scene Consent --frames 700 --ad-init-delay never --trace trace.jsonl", Prefix());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto* timeout = First(r, "privacy_tool_timeout");
    ASSERT_NE(timeout, nullptr) << r.output;
    EXPECT_EQ((*timeout)["tool"], "MaxMaxPrivacyTrackingTool");
    // The game leaves the consent scene once the bound has run out, not before.
    int timeoutFrame = (*timeout)["frame"].get<int>();
    EXPECT_GE(timeoutFrame, 600);
    const nlohmann::json* next = nullptr;
    for (const auto& line : r.trace)
        if (!next && line.value("event", "") == "scene_loaded" && line.value("name", "") != "Consent") next = &line;
    ASSERT_NE(next, nullptr) << r.output;
    EXPECT_GE((*next)["frame"].get<int>(), timeoutFrame);
    EXPECT_NE(r.output.find("MaxMaxPrivacyTrackingTool did not finish initialising within 10 s"), std::string::npos);

    auto bad = run.Run("--headless --frames 1 --ad-init-delay soon");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--ad-init-delay"), std::string::npos);
}

TEST_F(ConsentRunTest, HelpListsTheNewOptions) {
    auto r = run.Run("--help");
    EXPECT_NE(r.output.find("--link-query"), std::string::npos);
    EXPECT_NE(r.output.find("--ad-init-delay"), std::string::npos);
}

}  // namespace
}  // namespace vorro_test
