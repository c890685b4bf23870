// A scripted input file drives UserInputController in a headless run, and the streams receive
// exactly the events the file describes. The run is the real `vorro` program when it has been
// built in this build tree; otherwise the same file goes through the same steps in this process.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/InputComponents.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/UserInputController.h"
#include "game/core/ZoLibComponents.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 24;

// Three presses of the left button:
// - a drag from (100, 200) to (170, 260), released on frame 7: a flick to the right;
// - a click within frame 10: it begins on frame 10 and ends on frame 11, no travel, no flick;
// - a press on frame 14 released on frame 16 at 1.5 px right and 1.5 px up: a flick up.
constexpr const char* kScript = R"({
  "screen": [540, 960],
  "events": [
    {"frame": 2,  "type": "mouse_down", "x": 100, "y": 200},
    {"frame": 4,  "type": "mouse_move", "x": 150, "y": 200},
    {"frame": 5,  "type": "mouse_move", "x": 160, "y": 260},
    {"frame": 7,  "type": "mouse_up",   "x": 170, "y": 260},
    {"frame": 10, "type": "mouse_down", "x": 300, "y": 400},
    {"frame": 10, "type": "mouse_up",   "x": 300, "y": 400},
    {"frame": 14, "type": "mouse_down", "x": 20,  "y": 30},
    {"frame": 16, "type": "mouse_up",   "x": 21.5, "y": 31.5}
  ]
})";

// What the streams must publish, frame by frame.
const std::vector<std::string> kExpected = {
    "2 touch_began 100,200", "3 touch_moved 100,200", "4 touch_moved 150,200", "5 touch_moved 160,260",
    "6 touch_moved 160,260", "7 touch_end 170,260",   "7 flick Right",         "10 touch_began 300,400",
    "11 touch_end 300,400",  "14 touch_began 20,30",  "15 touch_moved 20,30",  "16 touch_end 21.5,31.5",
    "16 flick Up",
};

constexpr const char* kScene = R"({"entiks": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Input", "components": [{"type": "ZoLib.UserInputController"}]}
]})";

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "vorro-replay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string Number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The input events of a trace (JSON Lines), in the form of kExpected.
std::vector<std::string> InputEvents(const std::vector<std::string>& traceLines) {
    std::vector<std::string> out;
    for (auto& line : traceLines) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.contains("event")) continue;
        std::string event = j["event"];
        std::string frame = std::to_string(j["frame"].get<long long>());
        if (event == "flick") out.push_back(frame + " flick " + j["status"].get<std::string>());
        else if (event.rfind("touch_", 0) == 0)
            out.push_back(frame + " " + event + " " + Number(j["x"].get<double>()) + "," + Number(j["y"].get<double>()));
    }
    return out;
}

class UserInputReplayTest : public ::testing::Test {
protected:
    UserInputReplayTest() {
        WriteFile(dir.path() / "assets" / "scenes" / "InputProbe.scene.json", kScene);
        WriteFile(script(), kScript);
    }
    fs::path assets() const { return dir.path() / "assets"; }
    fs::path script() const { return dir.path() / "replay.json"; }
    fs::path trace() const { return dir.path() / "trace.jsonl"; }

    TempFolder dir;
};

TEST_F(UserInputReplayTest, ScriptedFileDrivesTheStreamsExactly) {
    fs::path binary = fs::path(VORRO_BINARY_DIR) / "app" / "vorro";
    if (fs::exists(binary)) {
        std::string command = "'" + binary.string() + "' --headless --assets '" + assets().string() +
                              "' --scene InputProbe --input '" + script().string() + "' --trace '" + trace().string() +
                              "' --frames " + std::to_string(kFrames) + " > '" + (dir.path() / "out.txt").string() +
                              "' 2>&1";
        int status = std::system(command.c_str());
        std::ifstream out(dir.path() / "out.txt");
        std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
        ASSERT_EQ(status, 0) << output;
        std::vector<std::string> lines;
        std::ifstream in(trace());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        EXPECT_EQ(InputEvents(lines), kExpected)
            << "the vorro program did not replay the file: it must install ScriptedInput::LoadFile(--input) as "
               "the input backend and register the input and ZoLib core components\n"
            << output;
        return;
    }

    // The same steps as the program's headless run, in this process.
    engine::Runtime rt;
    rt.SetFixedFrameTime(1.0f / 60.0f);
    engine::RegisterInputComponents(engine::ComponentRegistry::Get());
    RegisterZoLibCoreComponents(engine::ComponentRegistry::Get());
    engine::InitAssets(assets().string());
    rt.Module<engine::TraceLog>().KeepLines(true);
    auto load = engine::ScriptedInput::LoadFile(script().string());
    ASSERT_TRUE(load) << load.error;
    engine::InputSystem::Get().SetBackend(std::move(load.input));
    ASSERT_TRUE(rt.LoadSceneNow("InputProbe"));

    // Listen to the streams themselves as well as to the trace.
    auto* input = engine::Entik::FindObjectOfType<ZoLib::UserInputController>();
    ASSERT_NE(input, nullptr);
    std::vector<std::string> heard;
    auto touch = [&heard](const char* name) {
        return [&heard, name](const ZoLib::UserInputController::TouchData& d) {
            heard.push_back(std::to_string(engine::Time::frameCount()) + " " + name + " " + Number(d.Position.x) +
                            "," + Number(d.Position.y));
        };
    };
    engine::CompositeSubscription subs;
    subs.Add(input->OnTouchBegan().Subscribe(touch("touch_began")));
    subs.Add(input->OnTouchMoved().Subscribe(touch("touch_moved")));
    subs.Add(input->OnTouchEnd().Subscribe(touch("touch_end")));
    subs.Add(input->OnFlick().Subscribe([&heard](const ZoLib::UserInputController::FlickData& f) {
        heard.push_back(std::to_string(engine::Time::frameCount()) + " flick " + ZoLib::ToString(f.Status));
    }));

    rt.RunFrames(kFrames);
    EXPECT_EQ(heard, kExpected);
    EXPECT_EQ(InputEvents(rt.Module<engine::TraceLog>().lines()), kExpected);
}

}  // namespace
