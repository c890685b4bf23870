/*
 * Turns a play into a command line, runs the game as a child process and reads the outcome from
 * the trace it leaves. Run does this for one play inside a private temporary folder that holds the
 * input, the trace, the data folder and the console output. RunAll shares a list of plays among
 * threads that call Run. Since Run changes nothing in the runner, the threads need no lock.
 */
#include "tools/stage-lab/LabRunner.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace vorro_lab {

namespace fs = std::filesystem;

namespace {

// Single quotes keep the shell from interpreting anything inside; a quote in the text closes the
// string, adds an escaped quote and reopens it, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A temporary folder that goes when the play is read.
struct PlayFolder {
    PlayFolder() {
        std::string pattern = (fs::temp_directory_path() / "vorro_lab_XXXXXX").string();
        // path stays empty on failure, which Run checks before using it.
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~PlayFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    fs::path path;
};

}  // namespace

std::string Outcome::Describe() const {
    switch (kind) {
        case Kind::Clear: return "clear @" + std::to_string(frame);
        case Kind::Death: return detail + " @" + std::to_string(frame);
        case Kind::Error: return "error: " + detail;
        case Kind::Nothing: break;
    }
    return "nothing";
}

// At least one job, since RunAll with no workers would return without playing anything.
LabRunner::LabRunner(std::string binary, std::string assets, int jobs)
    : binary_(std::move(binary)), assets_(std::move(assets)), jobs_(jobs < 1 ? 1 : jobs) {}

Outcome LabRunner::Run(const Play& play) const {
    PlayFolder folder;
    if (folder.path.empty()) return {Outcome::Kind::Error, -1, "no temporary folder"};
    const fs::path input = folder.path / "input.json", trace = folder.path / "trace.jsonl";
    const fs::path output = folder.path / "output.txt";
    if (!play.script.Save(input.string())) return {Outcome::Kind::Error, -1, "cannot write " + input.string()};

    std::ostringstream command;
    command << Quoted(binary_) << " --headless --scene VorroStage --stage " << play.stage << " --input "
            << Quoted(input.string()) << " --frames " << play.frames << " --size " << play.width << "x" << play.height
            << " --trace " << Quoted(trace.string()) << " --data-dir " << Quoted((folder.path / "data").string())
            << " --assets " << Quoted(play.assets.empty() ? assets_ : play.assets);
    // Pictures need a renderer that really draws; other plays use the null one. Both the folder
    // and a positive interval must be given. The pictures go to the caller's folder, so they
    // outlast the play's own.
    if (!play.screenshotDir.empty() && play.screenshotEvery > 0)
        command << " --renderer software --screenshot-every " << play.screenshotEvery << " --screenshot-dir "
                << Quoted(play.screenshotDir);
    else
        command << " --renderer null";
    // Both output streams go to a file, which keeps parallel plays off the console and gives the
    // error branch below something to quote.
    command << " > " << Quoted(output.string()) << " 2>&1";

    const int status = std::system(command.str().c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream out(output);
        // The last line that is not empty serves as the reason; the status is used only when the
        // program printed nothing.
        std::string line, last = "exit status " + std::to_string(status);
        while (std::getline(out, line))
            if (!line.empty()) last = line;
        return {Outcome::Kind::Error, -1, last};
    }
    std::ifstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        const auto e = nlohmann::json::parse(line, nullptr, false);
        // A line that does not parse is skipped rather than ending the search.
        if (!e.is_object()) continue;
        const std::string event = e.value("event", "");
        if (event == "merge") return {Outcome::Kind::Clear, e.value("frame", -1), ""};
        if (event == "death") return {Outcome::Kind::Death, e.value("frame", -1), e.value("kind", "death")};
    }
    // The program ended normally with neither event in its trace: a default Outcome, Kind::Nothing
    // at frame -1.
    return {};
}

std::vector<Outcome> LabRunner::RunAll(const std::vector<Play>& plays) const {
    // Sized up front so that no thread makes the vector grow; each writes only to the slots it has
    // claimed.
    std::vector<Outcome> outcomes(plays.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < jobs_; ++i)
        workers.emplace_back([&] {
            // The atomic next++ hands each index to one thread, and a thread takes another as soon
            // as it is free, so slow plays do not hold up the rest. Results keep the order of
            // plays, whichever finishes first.
            for (size_t k = next++; k < plays.size(); k = next++) outcomes[k] = Run(plays[k]);
        });
    for (auto& w : workers) w.join();
    return outcomes;
}

}  // namespace vorro_lab
