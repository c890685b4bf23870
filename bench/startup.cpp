// What starting the program costs, whole processes timed from outside: `--version`, the first
// headless frame of stage 12, stage 12 played headless with its recorded solution (peak
// resident size), and, when a display is there, process start to the first frame shown in the
// software window and the window's peak resident size over the same play. Each figure is the
// median of interleaved rounds, so a second build (--previous, e.g. the parent commit's) and a
// peer program (--peer, Numpty Physics' build folder) see the same machine load; ratios are
// this build's figure over theirs.
//
//   bench_startup [--rounds N] [--previous PATH/TO/vorro] [--peer DIR/WITH/numptyphysics]
//
// CPU time and peak resident size come from the child's own accounting (wait4); the first
// frame is noted by a small preloaded library (first_frame_shim.c) that ends the process there.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Sample {
    bool ok = false;
    double wallMs = 0;        // spawn to exit, or to the first frame when the shim ends it
    double cpuMs = 0;         // user + system time of the child
    double peakRssMb = 0;     // the child's peak resident size
    double firstFrameMs = 0;  // spawn to the first presented frame (window runs)
};

double NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Runs `argv` in `dir` with `extraEnv` added, output discarded; its accounting from wait4.
Sample Launch(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, const fs::path& dir,
              const fs::path& firstFrameFile = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const auto& e : extraEnv) env.push_back(e);
    std::vector<char*> argvp, envp;
    for (const auto& a : argv) argvp.push_back(const_cast<char*>(a.c_str()));
    argvp.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());

    Sample s;
    double start = NowNs();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argvp[0], &actions, nullptr, argvp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return s;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return s;
    double end = NowNs();
    s.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    s.wallMs = (end - start) / 1e6;
    s.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    s.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (!firstFrameFile.empty()) {
        std::ifstream in(firstFrameFile);
        double at = 0;
        long rss = 0;
        if (in >> at >> rss) s.firstFrameMs = (at - start) / 1e6;
        else s.ok = false;
        fs::remove(firstFrameFile);
    }
    return s;
}

struct Program {
    std::string label;  // "this", "previous", "peer"
    std::string path;
};

struct Measure {
    std::string name;
    std::string figure;  // which Sample field is the measure's headline
    bool window;
    bool peer;  // the peer has this one too
};

double Field(const Sample& s, const std::string& figure) {
    if (figure == "wall ms") return s.wallMs;
    if (figure == "cpu ms") return s.cpuMs;
    if (figure == "peak MB") return s.peakRssMb;
    return s.firstFrameMs;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 7;
    std::string previous, peerDir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--previous" && i + 1 < argc) previous = argv[++i];
        else if (a == "--peer" && i + 1 < argc) peerDir = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--rounds N] [--previous PATH/TO/vorro] [--peer DIR]\n", argv[0]);
            return 2;
        }
    }
    const std::string assets = VORRO_ASSET_DIR;
    const std::string solution = assets + "/solutions/Stage12.input.json";
    const std::string shim = VORRO_FIRST_FRAME_SHIM;
    const bool display = std::getenv("DISPLAY") != nullptr;

    std::vector<Program> programs{{"this", VORRO_PROGRAM}};
    if (!previous.empty()) programs.push_back({"previous", fs::absolute(previous).string()});
    const std::string peer = peerDir.empty() ? "" : fs::absolute(fs::path(peerDir) / "numptyphysics").string();
    if (!peer.empty() && !display) std::fprintf(stderr, "no DISPLAY: the peer is left out\n");

    const std::vector<Measure> measures{
        {"--version", "wall ms", false, false},
        {"--version", "peak MB", false, false},
        {"headless first frame", "wall ms", false, false},
        {"headless first frame", "cpu ms", false, false},
        {"headless stage 12 played", "peak MB", false, false},
        {"window first frame", "first frame ms", true, true},
        {"window stage 12 played", "peak MB", true, false},
    };
    // The runs behind the measures (several measures read one run).
    const std::vector<std::string> runs{"--version", "headless first frame", "headless stage 12 played",
                                        "window first frame", "window stage 12 played"};

    fs::path work = fs::temp_directory_path() / ("vorro_bench_startup_" + std::to_string(getpid()));
    fs::create_directories(work);
    std::map<std::string, std::map<std::string, std::vector<Sample>>> samples;  // run -> program -> rounds
    int failures = 0;

    auto runVorro = [&](const Program& p, const std::string& run) {
        fs::path data = work / "data";
        fs::remove_all(data);
        std::vector<std::string> args{p.path, "--assets", assets, "--data-dir", data.string()};
        std::vector<std::string> env;
        fs::path frameFile;
        if (run == "--version") {
            args = {p.path, "--version"};
        } else if (run == "headless first frame") {
            args.insert(args.end(), {"--headless", "--scene", "VorroStage", "--stage", "12", "--frames", "1"});
        } else if (run == "headless stage 12 played") {
            args.insert(args.end(), {"--headless", "--scene", "VorroStage", "--stage", "12", "--input", solution,
                                     "--frames", "600"});
        } else if (run == "window first frame") {
            args.insert(args.end(), {"--renderer", "window-software", "--size", "800x480", "--scene", "VorroStage",
                                     "--stage", "12"});
            frameFile = work / "first-frame.txt";
            env = {"LD_PRELOAD=" + shim, "FIRST_FRAME_OUT=" + frameFile.string()};
        } else {
            args.insert(args.end(), {"--renderer", "window-software", "--size", "800x480", "--scene", "VorroStage",
                                     "--stage", "12", "--input", solution, "--frames", "300"});
        }
        return Launch(args, env, work, frameFile);
    };
    auto runPeer = [&]() {
        fs::path home = work / "peer-data";
        fs::remove_all(home);
        fs::create_directories(home);
        fs::path frameFile = work / "first-frame.txt";
        // Its own locale setting: with C.UTF-8 it logs two warnings every frame.
        return Launch({peer}, {"LD_PRELOAD=" + shim, "FIRST_FRAME_OUT=" + frameFile.string(), "XDG_DATA_HOME=" + home.string(),
                               "LC_ALL=xx_XX.UTF-8"},
                      fs::path(peer).parent_path(), frameFile);
    };

    for (int round = 0; round < rounds; ++round) {
        for (const auto& run : runs) {
            bool window = run.rfind("window", 0) == 0;
            if (window && !display) continue;
            // Alternate which program goes first, so neither always runs on a warmer machine.
            std::vector<Program> order = programs;
            if (round % 2) std::reverse(order.begin(), order.end());
            for (const auto& p : order) {
                Sample s = runVorro(p, run);
                if (!s.ok) ++failures, std::fprintf(stderr, "%s: '%s' failed\n", p.label.c_str(), run.c_str());
                samples[run][p.label].push_back(s);
            }
            if (run == "window first frame" && !peer.empty() && display) {
                Sample s = runPeer();
                if (!s.ok) ++failures, std::fprintf(stderr, "peer: '%s' failed\n", run.c_str());
                samples[run]["peer"].push_back(s);
            }
        }
    }
    fs::remove_all(work);

    std::printf("%d interleaved rounds; medians\n", rounds);
    std::printf("%-26s %-15s %10s %10s %10s %10s %10s\n", "run", "figure", "this", "previous", "ratio", "peer", "ratio");
    for (const auto& m : measures) {
        if (m.window && !display) continue;
        auto median = [&](const std::string& label) {
            std::vector<double> v;
            for (const auto& s : samples[m.name][label])
                if (s.ok) v.push_back(Field(s, m.figure));
            return Median(v);
        };
        double mine = median("this");
        std::printf("%-26s %-15s %10.1f", m.name.c_str(), m.figure.c_str(), mine);
        if (!previous.empty()) {
            double theirs = median("previous");
            std::printf(" %10.1f %9.2fx", theirs, theirs > 0 ? mine / theirs : 0.0);
        } else {
            std::printf(" %10s %10s", "-", "-");
        }
        if (m.peer && samples[m.name].count("peer")) {
            double theirs = median("peer");
            std::printf(" %10.1f %9.2fx", theirs, theirs > 0 ? mine / theirs : 0.0);
        }
        std::printf("\n");
    }
    return failures ? 1 : 0;
}
