/*
 * Measures stage layouts by playing them many times and sums the results up in a table. Measure
 * first plans the plays for all stages, then runs them in one batch, so the worker pool stays busy
 * across stages, and finally sorts the outcomes back into one report per stage. ShiftedReplays and
 * RandomStrokes supply the input variants. WriteSheet comes last because it needs the frame at
 * which the solution cleared, and Table only formats finished reports.
 */
#include "tools/stage-lab/StageLab.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "tools/stage-lab/ContactSheet.h"
#include "tools/stage-lab/FrozenAssets.h"

namespace vorro_lab {

namespace fs = std::filesystem;

namespace {

std::string SolutionPath(const std::string& assets, int stage) {
    return (fs::path(assets) / "solutions" / ("Stage" + std::to_string(stage) + ".input.json")).string();
}

// Adding half the total rounds to the nearest percent: 2 of 3 gives (200 + 1) / 3 = 67, shown as
// 67% (2/3). With no plays a dash avoids dividing by zero.
std::string Share(int n, int total) {
    if (total == 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%d%% (%d/%d)", (100 * n + total / 2) / total, n, total);
    return text;
}

Play MakePlay(int stage, const InputScript& script, int frames, int width = 540, int height = 960,
              const std::string& assets = "") {
    Play play;
    play.stage = stage;
    play.script = script;
    play.frames = frames;
    play.width = width;
    play.height = height;
    play.assets = assets;
    return play;
}

// The play's length and its screenshot interval are the same number, so the picture wanted is the
// one taken as the play ends.
Play MakeShot(int stage, const InputScript& script, int frame, const std::string& dir) {
    Play play = MakePlay(stage, script, frame);
    play.screenshotDir = dir;
    play.screenshotEvery = frame;
    return play;
}

// What one planned play is for, so its outcome lands in the right field.
enum class Purpose { Solution, Large, Tablet, Nothing, Robust, Open, Frozen };

}  // namespace

// A solution counts only if it clears at all three screen sizes, not just at the one in the first
// column.
bool StageReport::SolutionClears() const {
    return hasSolution && solution.Cleared() && solutionLarge.Cleared() && solutionTablet.Cleared();
}

// Variants of the solution with each drawn stroke pushed to a corner of a small box in x, y and
// time. A corner is a number from 0 to 7 whose bits 1, 2 and 4 choose plus or minus for x, y and
// frames: corner 5 means right, down and later.
std::vector<InputScript> StageLab::ShiftedReplays(const InputScript& solution, int stage) const {
    const int drawn = solution.DrawnStrokes();
    // The option is meant for a screen 540 wide and grows with the solution's own width, so a
    // script made at 1080 is shifted by twice the pixels.
    const float px = options_.shiftPixels * solution.width() / 540.0f;
    const int fr = options_.shiftFrames;
    // One shift per drawn stroke; the mouse's moves before a stroke go with it.
    auto apply = [&](const std::vector<int>& corners) {
        std::vector<float> dx, dy;
        std::vector<int> dt;
        int next = 0;
        for (const auto& segment : solution.strokes()) {
            // next moves on only after a stroke that draws, so loose moves share the corner of the
            // stroke that follows them. Loose moves after the last stroke would index past the
            // end; min gives them the last corner.
            const int corner = corners[std::min(next, drawn - 1)];
            dx.push_back(corner & 1 ? px : -px);
            dy.push_back(corner & 2 ? px : -px);
            dt.push_back(corner & 4 ? fr : -fr);
            next += segment.Draws();
        }
        return solution.Shifted(dx, dy, dt);
    };
    std::vector<InputScript> out;
    // Without a drawn stroke there is nothing to shift, and drawn - 1 above would be -1.
    if (drawn == 0) return out;
    if (drawn == 1) {
        // A single stroke has only eight corners, so all are tried and robustSamples plays no
        // part.
        for (int corner = 0; corner < 8; ++corner) out.push_back(apply({corner}));
        return out;
    }
    // Two strokes already have 8 * 8 = 64 combinations, so these are sampled. Seeding from the
    // option and the stage number makes a stage's samples repeatable whichever other stages are
    // measured.
    std::mt19937 rng(options_.seed * 7919u + static_cast<unsigned>(stage));
    std::uniform_int_distribution<int> pick(0, 7);
    for (int k = 0; k < options_.robustSamples; ++k) {
        std::vector<int> corners;
        for (int i = 0; i < drawn; ++i) corners.push_back(pick(rng));
        out.push_back(apply(corners));
    }
    return out;
}

std::vector<InputScript> StageLab::RandomStrokes(int stage) const {
    std::mt19937 rng(options_.seed * 104729u + static_cast<unsigned>(stage));
    std::uniform_real_distribution<float> x(0.0f, 540.0f), y(0.0f, 960.0f);
    std::vector<InputScript> out;
    for (int k = 0; k < options_.openSamples; ++k) {
        // Drawn as separate variables because their order is then fixed; as arguments of one call
        // the order would be up to the compiler, and the same seed could give other strokes.
        const float x0 = x(rng), y0 = y(rng), x1 = x(rng), y1 = y(rng);
        out.push_back(InputScript::Straight(x0, y0, x1, y1));
    }
    return out;
}

std::vector<StageReport> StageLab::Measure() const {
    // Must live until RunAll has returned, since its destructor deletes the folder the frozen
    // plays read from.
    std::unique_ptr<FrozenAssets> frozen;
    if (!options_.fast) frozen = std::make_unique<FrozenAssets>(runner_.assets());

    std::vector<StageReport> reports;
    std::vector<InputScript> solutions;
    std::vector<Play> plays;
    // Runs parallel to plays: entry i tells which report play i belongs to and why it was planned.
    // Plays must therefore be added through plan alone.
    std::vector<std::pair<size_t, Purpose>> owners;
    auto plan = [&](size_t report, Purpose purpose, Play play) {
        plays.push_back(std::move(play));
        owners.emplace_back(report, purpose);
    };
    for (int stage : options_.stages) {
        // An index, not a reference, because reports still grows and may move its elements.
        const size_t r = reports.size();
        StageReport report;
        report.stage = stage;
        report.survey = StageSurvey::Of(runner_.assets(), stage);
        std::string error;
        auto solution = InputScript::Load(SolutionPath(runner_.assets(), stage), &error);
        report.hasSolution = solution.has_value();
        report.strokes = solution ? solution->DrawnStrokes() : 0;
        reports.push_back(report);
        // A stage with no solution gets an empty script, so that solutions[r] goes on matching
        // reports[r].
        solutions.push_back(solution.value_or(InputScript{}));

        // Planned for every stage, solution or not; it is the one play a stage without a solution
        // gets.
        plan(r, Purpose::Nothing, MakePlay(stage, InputScript::Tap(kFarTapX, kFarTapY), kTapFrames));
        if (!solution) continue;
        plan(r, Purpose::Solution, MakePlay(stage, *solution, kSolutionFrames));
        plan(r, Purpose::Large, MakePlay(stage, *solution, kSolutionFrames, 1080, 1920));
        plan(r, Purpose::Tablet, MakePlay(stage, *solution, kSolutionFrames, 768, 1024));
        if (options_.fast) continue;
        for (auto& shifted : ShiftedReplays(*solution, stage)) plan(r, Purpose::Robust, MakePlay(stage, shifted, kSolutionFrames));
        for (auto& stroke : RandomStrokes(stage)) plan(r, Purpose::Open, MakePlay(stage, stroke, kSolutionFrames));
        // Only stages with moving parts are replayed frozen, and only if the copy has a folder;
        // otherwise frozenChecked stays false and the table shows a dash.
        if (report.survey.HasMovingParts() && frozen && !frozen->path().empty())
            plan(r, Purpose::Frozen, MakePlay(stage, *solution, kSolutionFrames, 540, 960, frozen->path()));
    }

    const std::vector<Outcome> outcomes = runner_.RunAll(plays);
    for (size_t i = 0; i < outcomes.size(); ++i) {
        StageReport& report = reports[owners[i].first];
        const Outcome& o = outcomes[i];
        switch (owners[i].second) {
            case Purpose::Solution: report.solution = o; break;
            case Purpose::Large: report.solutionLarge = o; break;
            case Purpose::Tablet: report.solutionTablet = o; break;
            case Purpose::Nothing: report.nothing = o; break;
            // Cleared() adds 0 or 1. Many plays feed the robust and open counters, while the other
            // purposes store a single outcome per stage.
            case Purpose::Robust: report.robustClears += o.Cleared(); ++report.robustTotal; break;
            case Purpose::Open: report.openClears += o.Cleared(); ++report.openTotal; break;
            case Purpose::Frozen: report.frozen = o; report.frozenChecked = true; break;
        }
    }
    if (!options_.sheetDir.empty())
        for (size_t r = 0; r < reports.size(); ++r) WriteSheet(reports[r], solutions[r]);
    return reports;
}

// Two pictures: the stage just before the first stroke, and a few frames after the solution's merge.
void StageLab::WriteSheet(StageReport& report, const InputScript& solution) const {
    if (!report.solution.Cleared()) {
        report.sheet = "no clear to show";
        return;
    }
    std::error_code ec;
    fs::create_directories(options_.sheetDir, ec);
    const fs::path shots = fs::path(options_.sheetDir) / ("shots" + std::to_string(report.stage));
    // The first picture falls on frame 36, four before kFirstFrame; a merge on frame 120 puts the
    // second on 132.
    const int start = InputScript::kFirstFrame - 4, clear = report.solution.frame + 12;
    const std::vector<Play> plays{MakeShot(report.stage, solution, start, (shots / "start").string()),
                                  MakeShot(report.stage, solution, clear, (shots / "clear").string())};
    // The outcomes are not looked at: if a play leaves no picture, loading it for the sheet fails
    // and that reason ends up in report.sheet.
    runner_.RunAll(plays);
    auto shot = [&](const char* dir, int frame) {
        char name[32];
        // Must match the file names the game gives its screenshots, with the frame number padded
        // to six digits: frame_000036.png.
        std::snprintf(name, sizeof name, "frame_%06d.png", frame);
        return (shots / dir / name).string();
    };
    const std::string out = (fs::path(options_.sheetDir) / ("Stage" + std::to_string(report.stage) + ".png")).string();
    std::string error;
    report.sheet = ContactSheet::Write({shot("start", start), shot("clear", clear)}, out, 480, &error) ? out : error;
    // The single shots go only after the sheet has been put together from them.
    fs::remove_all(shots, ec);
}

// One Markdown row per report. The fast form leaves out three columns, so the header, the rule
// beneath it and the rows test the same flag and must change together; pass the flag the reports
// were measured with.
std::string StageLab::Table(const std::vector<StageReport>& reports, bool fast) {
    std::ostringstream out;
    out << "| stage | strokes | solution 540x960 | 1080x1920 | 768x1024 | doing nothing | far tap |";
    if (!fast) out << " robustness | openness | frozen parts |";
    out << " mechanics |\n|---|---|---|---|---|---|---|";
    if (!fast) out << "---|---|---|";
    out << "---|\n";
    for (const auto& r : reports) {
        auto solution = [&](const Outcome& o) { return r.hasSolution ? o.Describe() : std::string("no solution"); };
        // The last two cells of this part, doing nothing and far tap, are read from the same play:
        // one asks whether it loses, the other whether it clears.
        out << "| " << r.stage << " | " << r.strokes << " | " << solution(r.solution) << " | "
            << solution(r.solutionLarge) << " | " << solution(r.solutionTablet) << " | "
            << (r.NothingLoses() ? "loses (" + r.nothing.Describe() + ")" : "DOES NOT LOSE (" + r.nothing.Describe() + ")")
            << " | " << (r.nothing.Cleared() ? "CLEARS" : "no clear") << " |";
        if (!fast) {
            out << " " << Share(r.robustClears, r.robustTotal) << " | " << Share(r.openClears, r.openTotal) << " | ";
            // Clearing with the parts stopped is put in capitals, because the solution then does
            // not depend on their movement.
            if (!r.frozenChecked) out << "-";
            else out << (r.frozen.Cleared() ? "STILL CLEARS" : "fails (" + r.frozen.Describe() + ")");
            out << " |";
        }
        out << " " << (r.survey.found ? r.survey.Mechanics() : "no layout") << " |\n";
    }
    return out.str();
}

}  // namespace vorro_lab
