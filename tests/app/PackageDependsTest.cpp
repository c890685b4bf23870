// The Debian package names the libraries the program opens itself (dpkg-shlibdeps sees only
// the linked ones): for each, the package that ships the file the program would open.
#include <dlfcn.h>
#include <link.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/net/CurlLibrary.h"
#include "engine/video/FfmpegLibrary.h"

namespace {

// Runs `command` through the shell and returns what it wrote to standard output. A pipe that can't
// be opened gives an empty string, and the command's exit status is dropped.
std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
        pclose(pipe);
    }
    return text;
}

// The file the dynamic loader opens for `soname`.
std::string LoadedFile(const std::string& soname) {
    void* handle = dlopen(soname.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) return "";
    link_map* map = nullptr;
    std::string path;
    // The link map holds the path the loader's search ended at. It is copied while the handle is
    // still open; a failure leaves the path empty, which the test checks for.
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map) path = map->l_name;
    return path;
}

// Whether the comma-separated list names `package` (alone or with a version).
bool Lists(const std::string& depends, const std::string& package) {
    // Each hit must stand as a whole name. Looking for "libfoo1" in "libfoo10, libfoo1 (>= 2)",
    // the first hit is followed by 0 and rejected, and the search goes on one character later to
    // the second, which is followed by a space.
    for (size_t at = depends.find(package); at != std::string::npos; at = depends.find(package, at + 1)) {
        char before = at > 0 ? depends[at - 1] : ' ';
        char after = at + package.size() < depends.size() ? depends[at + package.size()] : '"';
        if ((before == ' ' || before == '"') && (after == ' ' || after == ',' || after == '"')) return true;
    }
    return false;
}

TEST(PackageDependsTest, EveryLibraryOpenedAtRunTimeIsAPackageDependency) {
    if (std::system("command -v dpkg-query > /dev/null 2>&1") != 0) GTEST_SKIP() << "not a Debian system";
    std::ifstream config(std::string(VORRO_BINARY_DIR) + "/CPackConfig.cmake");
    ASSERT_TRUE(config) << "no CPack configuration in the build folder";
    std::stringstream text;
    text << config.rdbuf();
    std::string depends;
    std::istringstream lines(text.str());
    // Takes the whole set(...) line, quotes included, which is why Lists accepts a quote on either
    // side of a name.
    for (std::string line; std::getline(lines, line);)
        if (line.find("set(CPACK_DEBIAN_PACKAGE_DEPENDS ") == 0) depends = line;
    ASSERT_FALSE(depends.empty());

    auto ffmpeg = engine::FfmpegLibrary::DefaultNames();
    for (const std::string& soname : {ffmpeg.format, ffmpeg.codec, ffmpeg.scale, ffmpeg.util,
                                      std::string(engine::CurlLibrary::DefaultName())}) {
        SCOPED_TRACE(soname);
        std::string file = LoadedFile(soname);
        ASSERT_FALSE(file.empty()) << dlerror();
        char real[4096];
        // The name the loader opens is often a symbolic link; dpkg is asked about the file it
        // finally points to.
        ASSERT_TRUE(realpath(file.c_str(), real));
        std::string owner = Output("dpkg-query -S '" + std::string(real) + "' 2>/dev/null");
        ASSERT_NE(owner.find(':'), std::string::npos) << real << " belongs to no package";
        // The answer reads like "libfoo1:amd64: /usr/lib/...", so cutting at the first colon
        // leaves "libfoo1", without the architecture.
        std::string package = owner.substr(0, owner.find(':'));
        EXPECT_TRUE(Lists(depends, package)) << package << " missing from " << depends;
    }
}

}  // namespace
