// vorro: the desktop player. Run with --help for the options.
#include <CLI/CLI.hpp>

#include "app/Player.h"

int main(int argc, char** argv) {
    vorro_app::PlayerOptions options;
    CLI::App cli{"Vorro: draw lines, drop them, make two numbered balls meet."};
    std::string size;
    float fixedDt = 0.0f;
    cli.add_flag("--headless", options.headless, "Run without a window (software or null renderer)");
    cli.add_option("--size", size, "Window or screen size in pixels, WxH (default 540x960)");
    cli.add_option("--scene", options.scene, "First scene to load (default: the game's first scene)");
    cli.add_option("--frames", options.frames, "Stop after N frames (headless default 600)");
    cli.add_option("--fixed-dt", fixedDt, "Fixed frame time in seconds (headless default 1/60)");
    cli.add_option("--screenshot-every", options.screenshotEvery, "Write a PNG every N frames");
    cli.add_option("--screenshot-dir", options.screenshotDir, "Folder for screenshots");
    cli.add_option("--data-dir", options.dataDir, "Folder for saved data (default $XDG_DATA_HOME/vorro)");
    cli.add_flag("--dev", options.dev, "Development build: engine log, debug behaviour");
    cli.add_option("--input", options.inputFile, "Replay a scripted input file");
    cli.add_option("--trace", options.traceFile, "Write notable events as JSON Lines to FILE");
    cli.add_option("--assets", options.assetsDir, "Asset folder (default: the source tree's assets/)");
    cli.add_option("--seed", options.seed, "Random seed");
    CLI11_PARSE(cli, argc, argv);

    if (!size.empty()) {
        int w = 0, h = 0;
        if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
            std::fprintf(stderr, "vorro: --size must look like 540x960\n");
            return 2;
        }
        options.width = w;
        options.height = h;
    }
    if (fixedDt > 0.0f) options.fixedDt = fixedDt;
    return vorro_app::Player(options).Run();
}
