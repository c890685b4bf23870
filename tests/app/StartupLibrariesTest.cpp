// Which large libraries the program maps: FFmpeg and libcurl only in a run that shows a video or
// sends a request. The dynamic loader's own account (LD_DEBUG=files) lists every library it
// maps, linked or opened later.
#include <gtest/gtest.h>

#include <string>

#include "PlayerRun.h"

using vorro_test::PlayerRun;

namespace {

bool Maps(const std::string& loaderLog, const std::string& library) {
    return loaderLog.find("file=" + library) != std::string::npos;
}

TEST(StartupLibrariesTest, VideoAndHttpLibrariesAreMappedOnlyByRunsThatUseThem) {
    struct Case {
        const char* what;
        std::string prefix;
        std::string args;
        bool video;
        bool http;
    };
    const Case cases[] = {
        {"--version", "", "--version", false, false},
        {"--help", "", "--help", false, false},
        {"a stage played alone", "", "--headless --scene VorroStage --stage 12 --frames 30", false, false},
        // The title screen's house ad plays; no server is configured, so nothing is requested.
        {"the game from its root scene", "", "--headless --scene Root --frames 120", true, false},
        {"the game with a content server", "VORRO_CONTENT_URL=http://127.0.0.1:9/", "--headless --scene Root --frames 120",
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerRun run;
        auto r = run.Run(c.args, "LD_DEBUG=files " + c.prefix);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ASSERT_TRUE(Maps(r.output, "libSDL2-2.0.so")) << "no loader account in the output";
        for (const char* library : {"libavformat.so", "libavcodec.so", "libswscale.so", "libavutil.so"})
            EXPECT_EQ(Maps(r.output, library), c.video) << library;
        EXPECT_EQ(Maps(r.output, "libcurl"), c.http);
    }
}

}  // namespace
