#pragma once
// Runs the vorro program in a temporary folder and collects what it leaves: exit code, output,
// trace lines and screenshots.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>
#include <sys/wait.h>

namespace vorro_test {

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
    std::vector<nlohmann::json> trace;
    // With an empty key the event name alone decides. Otherwise the same line must also hold the
    // key with an equal value; contains comes first because reading an absent key of a const JSON
    // object is not allowed.
    bool HasEvent(const std::string& event, const std::string& key = "", const nlohmann::json& value = {}) const {
        for (const auto& line : trace)
            if (line.value("event", "") == event && (key.empty() || (line.contains(key) && line[key] == value))) return true;
        return false;
    }
};

class PlayerRun {
public:
    PlayerRun() {
        // The process id separates test processes and the counter separates objects within one.
        dir = std::filesystem::temp_directory_path() /
              ("vorro_app_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::create_directories(dir);
    }
    ~PlayerRun() {
        // With an error code the removal reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static std::string Binary() { return std::string(VORRO_BINARY_DIR) + "/app/vorro"; }

    // `prefix` goes before the program (environment settings, xvfb-run).
    RunResult Run(const std::string& args, const std::string& prefix = "") const {
        std::string outFile = (dir / "output.txt").string();
        std::string command = "cd '" + dir.string() + "' && " + prefix + " '" + program + "' " + args +
                              " --data-dir '" + (dir / "data").string() + "' > '" + outFile + "' 2>&1";
        RunResult r;
        int status = std::system(command.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.output = Read(outFile);
        std::ifstream trace(dir / "trace.jsonl");
        std::string line;
        while (std::getline(trace, line))
            if (!line.empty()) r.trace.push_back(nlohmann::json::parse(line));
        return r;
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }

    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::filesystem::path dir;
    // The program a run starts (a copy, for a run as another user who cannot reach the build).
    std::string program = Binary();

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
};

}  // namespace vorro_test
