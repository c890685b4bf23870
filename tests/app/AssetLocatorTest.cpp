/*
 * Checks which asset folders are offered, in what order, and which one is taken, against a
 * throwaway directory tree. Each test starts from a fresh tree holding a source assets folder and
 * an installed one, places the executable somewhere in it, then compares the candidate list or the
 * folder found. The executable's path steers the result: under the build directory the source tree
 * leads, elsewhere it is not taken.
 */
#include "app/AssetLocator.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using vorro_app::AssetLocator;
using vorro_app::AssetSearch;

namespace {

class AssetLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart; clearing the folder
        // first removes leftovers of an earlier run that had the same id.
        root = fs::temp_directory_path() / ("vorro_assetlocator_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "build" / "app");
        fs::create_directories(root / "src" / "assets" / "scenes");
        fs::create_directories(root / "prefix" / "bin");
        fs::create_directories(root / "prefix" / "share" / "vorro" / "scenes");
        search.buildDir = root / "build";
        search.sourceAssets = root / "src" / "assets";
        // This folder and the two XDG ones are not created here, so they can appear as candidates
        // without being found.
        search.installDataDir = root / "configured" / "share";
        search.xdgDataDirs = (root / "xdg1").string() + ":" + (root / "xdg2").string();
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
    AssetSearch search;
};

TEST_F(AssetLocatorTest, DevelopmentBuildLooksAtTheSourceTreeFirst) {
    search.executable = root / "build" / "app" / "vorro";
    auto c = AssetLocator::Candidates(search);
    // Stops the test here on a short list, because the checks below index up to c[4].
    ASSERT_GE(c.size(), 5u);
    EXPECT_EQ(c[0], root / "src" / "assets");
    EXPECT_EQ(c[1], root / "build" / "share" / "vorro");
    EXPECT_EQ(c[2], root / "configured" / "share" / "vorro");
    EXPECT_EQ(c[3], root / "xdg1" / "vorro");
    EXPECT_EQ(c[4], root / "xdg2" / "vorro");
    EXPECT_EQ(AssetLocator::Find(search), root / "src" / "assets");
}

TEST_F(AssetLocatorTest, InstalledProgramNeverPlaysTheSourceTree) {
    search.executable = root / "prefix" / "bin" / "vorro";
    auto c = AssetLocator::Candidates(search);
    for (auto& p : c) EXPECT_NE(p, root / "src" / "assets");
    EXPECT_EQ(AssetLocator::Find(search), root / "prefix" / "share" / "vorro");
}

TEST_F(AssetLocatorTest, XdgDataDirsAreTheLastResort) {
    search.executable = root / "elsewhere" / "bin" / "vorro";
    EXPECT_FALSE(AssetLocator::Find(search).has_value());
    fs::create_directories(root / "xdg2" / "vorro" / "scenes");
    EXPECT_EQ(AssetLocator::Find(search), root / "xdg2" / "vorro");
    // A folder without scenes/ is not an asset folder.
    fs::create_directories(root / "xdg1" / "vorro");
    // xdg1 stands before xdg2 in the list, so only its lack of scenes/ makes the search pass it
    // over.
    EXPECT_EQ(AssetLocator::Find(search), root / "xdg2" / "vorro");
}

TEST_F(AssetLocatorTest, ANamedFolderIsTheOnlyOneLookedAt) {
    search.executable = root / "build" / "app" / "vorro";
    search.explicitDir = (root / "missing").string();
    auto c = AssetLocator::Candidates(search);
    ASSERT_EQ(c.size(), 1u);
    // The source tree exists and would suit this executable, so an empty result shows that there
    // is no fallback.
    EXPECT_FALSE(AssetLocator::Find(search).has_value());
    EXPECT_NE(AssetLocator::Describe(c).find("missing"), std::string::npos);
}

}  // namespace
