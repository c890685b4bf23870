// vorro-stage-lab: measures stage layouts by playing them in the game. See README.md.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "tools/stage-lab/StageLab.h"

namespace {

// The layouts of the shipped stage list, in play order, each once.
std::vector<int> ListedLayouts(const std::string& assets) {
    std::ifstream in(std::filesystem::path(assets) / "content" / "stages" / "default.json");
    // A missing or broken list does not throw; it ends as an empty result, which main reports as
    // no stages to measure.
    const auto list = nlohmann::json::parse(in, nullptr, false);
    std::vector<int> out;
    std::set<int> seen;
    if (!list.is_object() || !list.contains("StageList") || !list["StageList"].is_array()) return out;
    for (const auto& entry : list["StageList"]) {
        // Entries that are not objects or have no number become 0, which the next line drops.
        const int layout = entry.is_object() ? entry.value("StageFrameNo", 0) : 0;
        // The set only detects repeats, while the vector keeps play order: 7, 3, 7 gives 7, 3.
        if (layout > 0 && seen.insert(layout).second) out.push_back(layout);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    vorro_lab::LabOptions options;
    std::string binary = std::string(VORRO_BINARY_DIR) + "/app/vorro";
    std::string assets = VORRO_ASSET_DIR;
    std::string out;
    // hardware_concurrency may return 0, and half of one core rounds down to 0, so the floor keeps
    // at least one play running; 8 threads give 4.
    int jobs = std::max(1u, std::thread::hardware_concurrency() / 2);
    CLI::App cli{"Stage lab: plays stage layouts in the game and measures them."};
    cli.add_option("--stage", options.stages, "Layout number (repeat; default: every layout of the shipped stage list)");
    cli.add_flag("--fast", options.fast, "Only the quick facts: the solution at three sizes, doing nothing, the far tap");
    cli.add_option("--open-samples", options.openSamples, "Random straight strokes per stage (default 60)");
    cli.add_option("--robust-samples", options.robustSamples, "Shifted replays of a solution of two or more strokes (default 16)");
    cli.add_option("--seed", options.seed, "Seed of the random strokes and shifts (default 1)");
    cli.add_option("--sheets", options.sheetDir, "Write a contact sheet per stage (start and clear) into this folder");
    cli.add_option("--out", out, "Also write the table (Markdown) to this file");
    cli.add_option("--jobs", jobs, "Plays at once");
    cli.add_option("--binary", binary, "The vorro program");
    cli.add_option("--assets", assets, "Asset folder (layouts, solutions and stage list)");
    // Returns from main on a bad option or --help, so nothing is played in either case.
    CLI11_PARSE(cli, argc, argv);

    // Exit code 2 means nothing could be measured, as opposed to 1, where the plays ran but a
    // stage missed a fact.
    if (!std::filesystem::exists(binary)) {
        std::fprintf(stderr, "vorro-stage-lab: no program at %s (build the vorro target)\n", binary.c_str());
        return 2;
    }
    // Filled in only after parsing, because --assets may have changed the folder the list is read
    // from.
    if (options.stages.empty()) options.stages = ListedLayouts(assets);
    if (options.stages.empty()) {
        std::fprintf(stderr, "vorro-stage-lab: no stages to measure (no stage list under %s/content)\n", assets.c_str());
        return 2;
    }
    // StageLab keeps a reference to the runner, so the runner has to outlive the Measure call.
    vorro_lab::LabRunner runner(binary, assets, jobs);
    const auto reports = vorro_lab::StageLab(runner, options).Measure();
    const std::string table = vorro_lab::StageLab::Table(reports, options.fast);
    // The table alone goes to stdout and messages go to stderr, so the output can be piped as it
    // is.
    std::fputs(table.c_str(), stdout);
    if (!out.empty()) std::ofstream(out) << table;

    int wrong = 0;
    for (const auto& r : reports) {
        // Adds at most 1 per stage, however many facts it misses. A stage whose frozen replay was
        // not checked passes that part.
        wrong += !r.SolutionClears() || !r.NothingLoses() || r.nothing.Cleared() || !r.FrozenFails();
        // `sheet` holds either the written file or the reason there is none, and ".png" tells them
        // apart. A missing sheet is reported but leaves the exit code alone.
        if (!options.sheetDir.empty() && r.sheet.find(".png") == std::string::npos)
            std::fprintf(stderr, "Stage%d: no contact sheet: %s\n", r.stage, r.sheet.c_str());
    }
    if (wrong > 0) std::fprintf(stderr, "%d stage(s) miss a fact (see the capitals in the table)\n", wrong);
    return wrong > 0 ? 1 : 0;
}
