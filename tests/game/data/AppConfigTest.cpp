/*
 * Loads the app configuration through AppConfigReader under different surroundings and checks the
 * resulting values and what reaches the log. Values come in layers: the shipped AppConfig
 * resource, then a deployment JSON file, then environment variables for single fields, with the
 * later layer winning. Each test prepares files and variables in its own DataWorld, starts a
 * LogCapture where messages matter, and then calls Load(), so the capture has to exist before the
 * load. Secrecy runs through the checks: a message may name a field, a path or a position, but not
 * a configured value.
 */
#include "game/data/AppConfigReader.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "tests/game/data/DataTestSupport.h"

namespace ZoLib {
namespace {

// GoogleTest builds a new fixture for each TEST_F, so the files and variables one test puts into
// its world are set up afresh for the next.
class AppConfigTest : public ::testing::Test {
protected:
    vorro_test::DataWorld world;

    // Plain substring search over Lines(), which is wider than Errors(). It serves in both
    // directions: to prove that a message names a field, and to prove that a secret appears in no
    // captured line.
    bool AnyLineContains(const engine::LogCapture& log, const std::string& text) {
        for (const auto& line : log.Lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(AppConfigTest, ShippedConfigurationHoldsTestValuesOfTheDocumentedForms) {
    engine::LogCapture log;
    AppConfig config = AppConfigReader::Load();
    // The streamed front() is evaluated only when the expectation fails, that is when there is at
    // least one line, so an empty log is not dereferenced.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();

    EXPECT_EQ(config.LaunchSceneName, "SplashScene");
    EXPECT_EQ(config.AdNetworkAppId_Android, "AndroidManefest.xml記入してね");
    EXPECT_EQ(config.MediationBannerBackgroundColor, engine::Color::white());

    // regex_match has to cover the whole string, so these patterns fix the length as well as the
    // alphabet: 86 characters for the SDK key, 32 for the attribution key.
    const std::regex sdkKey("[A-Za-z0-9-]{86}");
    const std::regex attributionKey("[A-Z0-9]{32}");
    const std::regex guid("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");
    EXPECT_TRUE(std::regex_match(config.MediationSdkKey_Android, sdkKey));
    EXPECT_EQ(config.MediationSdkKey_iOS, config.MediationSdkKey_Android);
    EXPECT_TRUE(std::regex_match(config.AttributionApiKey, attributionKey));
    // A set drops duplicates, so the size of 3 checked after the loop means that no two
    // environments share an id.
    std::set<std::string> environments;
    for (const auto* id : {&config.RemoteSettingsEnvironmentProduct, &config.RemoteSettingsEnvironmentProductAndroid,
                           &config.RemoteSettingsEnvironmentDevelopment}) {
        EXPECT_TRUE(std::regex_match(*id, guid)) << *id;
        environments.insert(*id);
    }
    EXPECT_EQ(environments.size(), 3u);
    // Test values say so; a real key never sits in the repository.
    EXPECT_NE(config.MediationSdkKey_Android.find("TEST"), std::string::npos);
    // rfind with position 0 can match only at index 0, which makes this a "starts with" test:
    // "test-banner-android" gives 0, while a prefix further in gives npos.
    for (const auto* unit : {&config.MediationBannerAdUnitId_Android, &config.MediationInterstitialAdUnitId_Android,
                             &config.MediationRewardedAdUnitId_Android, &config.MediationRectangleAdUnitId_Android})
        EXPECT_EQ(unit->rfind("test-", 0), 0u) << *unit;
}

TEST_F(AppConfigTest, ReaderAnswersTheAndroidEntriesAndTheEnvironmentOfTheBuildKind) {
    // Comparing addresses shows that Instance() and Config() hand out the same objects on each
    // call, so the reference taken here can be compared with the answers of the accessors below.
    auto& reader = AppConfigReader::Instance();
    EXPECT_EQ(&reader, &AppConfigReader::Instance());
    const AppConfig& config = reader.Config();
    EXPECT_EQ(&config, &reader.Config());

    EXPECT_EQ(reader.MediationSdkKey(), config.MediationSdkKey_Android);
    EXPECT_EQ(reader.AdNetworkAppId(), config.AdNetworkAppId_Android);
    EXPECT_EQ(reader.MediationBannerAdUnitId(), config.MediationBannerAdUnitId_Android);
    EXPECT_EQ(reader.MediationInterstitialAdUnitId(), config.MediationInterstitialAdUnitId_Android);
    EXPECT_EQ(reader.MediationRewardedAdUnitId(), config.MediationRewardedAdUnitId_Android);
    EXPECT_EQ(reader.MediationRectangleAdUnitId(), config.MediationRectangleAdUnitId_Android);

    // The flag is switched between two calls on the same reader, so the environment id must be
    // chosen at the time of the call and not fixed when the configuration was loaded.
    engine::Application::set_isDevelopmentBuild(false);
    std::string release = reader.RemoteSettingsEnvironmentId();
    engine::Application::set_isDevelopmentBuild(true);
    std::string development = reader.RemoteSettingsEnvironmentId();
    EXPECT_EQ(release, config.RemoteSettingsEnvironmentProductAndroid);
    EXPECT_EQ(development, config.RemoteSettingsEnvironmentDevelopment);
    EXPECT_NE(release, development);
}

TEST_F(AppConfigTest, DeploymentFileAndEnvironmentReplaceTheShippedValuesWithoutLoggingThem) {
    // 20 characters of prefix and 66 of filler give 86, the length of the shipped key's form.
    const std::string realKey = "REAL-deployment-key-" + std::string(66, 'k');
    auto file = world.config.path() / "deploy.json";
    // The file mixes accepted and rejected entries: two strings and a colour that must take
    // effect, a number where a string is required, and a field that AppConfig does not have. The
    // bad entries must not stop the good ones from being applied.
    vorro_test::WriteFile(file, R"({"MediationSdkKey_Android": ")" + realKey + R"(",
        "RemoteSettingsEnvironmentProductAndroid": "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee",
        "MediationBannerBackgroundColor": "#102030",
        "AttributionApiKey": 12345,
        "NoSuchField": "secret-value-1"})");
    world.env.Set("VORRO_APP_CONFIG", file.string());
    // A variable set to the empty string still counts as an override; treating it as unset would
    // leave the shipped "test-" identifier in place.
    world.env.Set("VORRO_APPCONFIG_MediationRectangleAdUnitId_Android", "");
    world.env.Set("VORRO_APPCONFIG_AttributionApiKey", "ENVKEY0000000000000000000000000X");

    engine::LogCapture log;
    AppConfig config = AppConfigReader::Load();
    EXPECT_EQ(config.MediationSdkKey_Android, realKey);
    EXPECT_EQ(config.RemoteSettingsEnvironmentProductAndroid, "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee");
    // Each pair of hex digits is one channel: "#102030" gives the bytes 16, 32 and 48.
    EXPECT_EQ(config.MediationBannerBackgroundColor, engine::Color::FromBytes(0x10, 0x20, 0x30));
    // The file's 12345 is refused for its type, and the variable then supplies the value, so a
    // fault in one layer does not block the next.
    EXPECT_EQ(config.AttributionApiKey, "ENVKEY0000000000000000000000000X");
    // An empty identifier from the deployment switches that ad off; the others stay.
    EXPECT_EQ(config.MediationRectangleAdUnitId_Android, "");
    EXPECT_EQ(config.MediationBannerAdUnitId_Android, "test-banner-android");
    // Untouched fields keep the shipped values.
    EXPECT_EQ(config.LaunchSceneName, "SplashScene");

    EXPECT_TRUE(AnyLineContains(log, "NoSuchField"));
    EXPECT_TRUE(AnyLineContains(log, "AttributionApiKey must be a string"));
    // Covers each way a value could leak: an accepted key, the value of an unknown field, the
    // value of the wrong type and the start of an accepted id.
    for (const std::string& secret : {realKey, std::string("secret-value-1"), std::string("12345"),
                                      std::string("aaaaaaaa-bbbb")})
        EXPECT_FALSE(AnyLineContains(log, secret)) << secret;
}

TEST_F(AppConfigTest, ConfigFolderFileIsUsedWhenNoPathIsGiven) {
    vorro_test::WriteFile(world.config.path() / "xdg" / "vorro" / "AppConfig.json",
                          R"({"LaunchSceneName": "OtherSplash"})");
    // This test sets no VORRO_APP_CONFIG, so the path falls back to the configuration folder.
    EXPECT_EQ(AppConfigReader::DeploymentFilePath(), world.config.path() / "xdg" / "vorro" / "AppConfig.json");
    EXPECT_EQ(AppConfigReader::Load().LaunchSceneName, "OtherSplash");
}

TEST_F(AppConfigTest, UnreadableDeploymentFileKeepsTheShippedValues) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Three depths of failure: text that does not parse, valid JSON whose root is an array, and an
    // object with one unusable field value.
    for (const auto& c : {Case{"not json", "{\"LaunchSceneName\": "}, Case{"not an object", "[1, 2]"},
                          Case{"bad colour", R"({"MediationBannerBackgroundColor": [2, "x"]})"}}) {
        auto file = world.config.path() / "broken.json";
        vorro_test::WriteFile(file, c.text);
        world.env.Set("VORRO_APP_CONFIG", file.string());
        // A capture per round keeps the count of exactly one error from including the earlier
        // cases.
        engine::LogCapture log;
        AppConfig config = AppConfigReader::Load();
        EXPECT_EQ(config.LaunchSceneName, "SplashScene") << c.name;
        EXPECT_EQ(config.MediationBannerBackgroundColor, engine::Color::white()) << c.name;
        EXPECT_EQ(log.Errors().size(), 1u) << c.name;
    }
    // A path that was given explicitly but does not exist is mentioned in the log, and loading
    // still falls back to the shipped values.
    world.env.Set("VORRO_APP_CONFIG", (world.config.path() / "missing.json").string());
    engine::LogCapture log;
    EXPECT_EQ(AppConfigReader::Load().LaunchSceneName, "SplashScene");
    EXPECT_TRUE(AnyLineContains(log, "missing.json"));
}

// A deployment file holds the app's keys: a broken one is reported by its path and the place
// of the fault, never by any of its text (the JSON reader's own message quotes what it read).
TEST_F(AppConfigTest, AMalformedDeploymentFileIsReportedByPlaceWithoutItsContent) {
    const std::string secret = "SECRETKEY-" + std::string(76, 'q');
    struct Case {
        const char* name;
        std::string text;
        const char* place;  // the line the error names, where the reader stopped
    };
    const Case cases[] = {
        {"unterminated key string", "{\n  \"MediationSdkKey_Android\": \"" + secret + "\n}", "(line 3, column "},
        {"unterminated at the end", R"({"MediationSdkKey_Android": ")" + secret, "(line 1, column "},
        {"control character in the key", R"({"AttributionApiKey": ")" + secret + "\t" + R"("})", "(line 1, column "},
        {"bad escape in the key", R"({"AttributionApiKey": ")" + secret + R"(\x"})", "(line 1, column "},
        {"text after the key", R"({"MediationSdkKey_Android": ")" + secret + R"(" )" + secret + "}",
         "(line 1, column "},
        {"well formed", R"({"MediationSdkKey_Android": ")" + secret + R"("})", nullptr},
    };
    auto file = world.config.path() / "deploy-keys.json";
    world.env.Set("VORRO_APP_CONFIG", file.string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vorro_test::WriteFile(file, c.text);
        engine::LogCapture log;
        AppConfig config = AppConfigReader::Load();
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.find("SECRETKEY"), std::string::npos) << line;
            // Looks for the filler too, since a message that cuts the key short could lose its
            // recognisable prefix.
            EXPECT_EQ(line.find("qqqq"), std::string::npos) << line;
            // "last read" is the phrase with which nlohmann's parse errors introduce the quoted
            // input.
            EXPECT_EQ(line.find("last read"), std::string::npos) << line;
        }
        // The well-formed case is the counterpart: the same secret does arrive in the
        // configuration, and still nothing is logged.
        if (!c.place) {
            EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
            EXPECT_EQ(config.MediationSdkKey_Android, secret);
            continue;
        }
        // Must be an ASSERT, because the next line indexes the first error.
        ASSERT_EQ(log.Errors().size(), 1u);
        const std::string error = log.Errors()[0];
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.place), std::string::npos) << error;
        EXPECT_TRUE(std::regex_search(error, std::regex(R"(byte [0-9]+ \(line [0-9]+, column [0-9]+\))"))) << error;
        // Nothing of a broken file is used.
        EXPECT_NE(config.MediationSdkKey_Android, secret);
        // Two of the cases put the secret in this field instead of the SDK key.
        EXPECT_EQ(config.AttributionApiKey.find("SECRETKEY"), std::string::npos);
    }
}

TEST_F(AppConfigTest, MissingResourceLeavesTheDefaultsOfANewAsset) {
    std::filesystem::remove(world.assetPath() / "resources" / "AppConfig.json");
    // The restart follows the removal, so the new runtime comes up with the resource already gone.
    world.Restart();
    engine::LogCapture log;
    AppConfig config = AppConfigReader::Load();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("\"AppConfig\""), std::string::npos);
    // The shipped value is "SplashScene", so an empty name shows that the defaults of AppConfig
    // itself are in use.
    EXPECT_EQ(config.LaunchSceneName, "");
    EXPECT_EQ(config.MediationSdkKey_Android, "");
    EXPECT_EQ(config.AdNetworkAppId_Android, "AndroidManefest.xml記入してね");
    EXPECT_EQ(config.AltMediationRewardedVideoPlacementName, "DefaultRewardedVideo");
    EXPECT_EQ(config.AltMediationInterstitialPlacementName, "DefaultInterstitial");
    EXPECT_EQ(config.MediationBannerBackgroundColor, engine::Color(1, 1, 1, 1));
}

}  // namespace
}  // namespace ZoLib
