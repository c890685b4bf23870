// vorro: the desktop player. Run with --help for the options.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

#include "app/Player.h"
#include "platform/admediation/AdMediationSdk.h"

// Turns the command line into PlayerOptions, then hands over to Player. Malformed values end the
// run with code 2 before any Player exists; otherwise the result is what Player::Run returns.
int main(int argc, char** argv) {
    vorro_app::PlayerOptions options;
    CLI::App cli{"Vorro: draw lines, drop them, make two numbered balls meet."};
    std::string size;
    std::string cutout;
    // Zero stands for "not given"; only a positive value is copied into the optional in options
    // after parsing.
    float fixedDt = 0.0f;
    // Each option is bound by reference to its variable, so one left off the command line keeps
    // the default set in PlayerOptions.
    cli.add_flag("--headless", options.headless, "Run without a window: software renderer, PNG screenshots, no display needed");
    cli.add_option("--size", size, "Window or screen size in pixels, WxH (default 540x960)");
    cli.add_option("--scene", options.scene, "First scene to load (default: the game's first scene)");
    cli.add_option("--stage", options.stage, "Stage layout a stage scene played alone starts with (development)");
    cli.add_option("--frames", options.frames, "Stop after N frames (headless default 600)");
    cli.add_option("--fixed-dt", fixedDt, "Fixed frame time in seconds (headless default 1/60)");
    cli.add_option("--screenshot-every", options.screenshotEvery, "Write a PNG every N frames (window or headless)");
    cli.add_option("--screenshot-dir", options.screenshotDir, "Folder for screenshots (default ./screenshots)");
    cli.add_option("--data-dir", options.dataDir, "Folder for saved data (default $XDG_DATA_HOME/vorro)");
    cli.add_flag("--dev", options.dev, "Development build: engine log, debug behaviour");
    cli.add_option("--input", options.inputFile, "Replay a scripted input file (JSON) instead of the mouse");
    cli.add_option("--record", options.recordFile, "Write the run's mouse and touch input to FILE as an input script (the --input format)");
    cli.add_option("--trace", options.traceFile, "Write notable events as JSON Lines to FILE");
    cli.add_option("--assets", options.assetsDir, "Asset folder (default: the source tree in a development build, else the installed share/vorro)");
    cli.add_option("--seed", options.seed, "Random seed");
    cli.add_option("--renderer", options.renderer,
                   "window (OpenGL, software where none), window-software, software or null (default: window on a machine with a GPU, else window-software; software when headless)")
        ->check(CLI::IsMember({"window", "window-software", "software", "null"}));
    cli.add_option("--cutout", cutout, "Simulate a screen cut-out: TOP[,BOTTOM] pixels outside the safe area");
    std::string linkQuery;
    // The option's handle is kept because the text alone can't tell an absent option from one
    // given with an empty query.
    auto* linkQueryOption = cli.add_option("--link-query", linkQuery,
                                           "Start as if opened by a link with this query (e.g. optout=1)");
    // Read as text since it takes either a number or the word never.
    std::string adInitDelay;
    cli.add_option("--ad-init-delay", adInitDelay, "Seconds the ad SDK takes to initialise, or 'never' (default 0.3)");
    // Starting from a std::string makes each + join text, not pointers.
    cli.add_option("--ads", options.adsMode,
                   std::string("How test ads behave: ") + vorro_platform::AdMediationSdk::ModeList() +
                       " (default normal: ads load in 0.5 s)");
    // The delimiter splits one argument into several entries: banner,rewarded gives two, kept in
    // that order.
    cli.add_option("--ad-preview", options.adPreview,
                   "Put test ads up over the first scene, one after another: banner, rectangle, interstitial, rewarded")
        ->delimiter(',');
    cli.add_option("--lang", options.language, "Language of the screens: ja or en (default: the system's, Japanese for a ja locale, else English)")
        ->check(CLI::IsMember({"ja", "en"}));
    cli.set_version_flag("--version", std::string("vorro ") + VORRO_VERSION);
    cli.footer("Keys in the window: F11 full screen, F12 screenshot, R reload the scene (--dev), Esc or closing the window quits.");
    // This macro returns from main itself on --help, --version or a parse error, so the checks
    // below run only after a successful parse.
    CLI11_PARSE(cli, argc, argv);

    if (!size.empty()) {
        int w = 0, h = 0;
        // Both numbers must be read and be positive: 540x960 converts two, 540 alone converts one
        // and is refused, and 0x960 reads a width of 0 and is refused too.
        if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
            std::fprintf(stderr, "vorro: --size must look like 540x960\n");
            return 2;
        }
        options.width = w;
        options.height = h;
    }
    if (!cutout.empty()) {
        int top = 0, bottom = 0;
        // The bottom is optional: 132 converts one number and leaves bottom at 0, 132,102 converts
        // both, and text without a leading number converts none and is refused.
        int n = std::sscanf(cutout.c_str(), "%d,%d", &top, &bottom);
        if (n < 1 || top < 0 || bottom < 0) {
            std::fprintf(stderr, "vorro: --cutout must look like 132 or 132,102\n");
            return 2;
        }
        options.cutoutTop = top;
        options.cutoutBottom = bottom;
    }
    // An empty query still counts as given, so the optional is set whenever the option appeared.
    if (linkQueryOption->count() > 0) options.linkQuery = linkQuery;
    if (adInitDelay == "never") {
        options.adInitNever = true;
    } else if (!adInitDelay.empty()) {
        char* end = nullptr;
        float seconds = std::strtof(adInitDelay.c_str(), &end);
        // The end pointer catches text with no number and trailing characters, such as the s in
        // 0.3s. Writing !(seconds >= 0) also refuses NaN, for which every comparison is false, and
        // the upper limit refuses infinity.
        if (end == adInitDelay.c_str() || *end != '\0' || !(seconds >= 0.0f) || seconds > 3600.0f) {
            std::fprintf(stderr, "vorro: --ad-init-delay must be seconds (0 to 3600) or never\n");
            return 2;
        }
        options.adInitDelay = seconds;
    }
    // An empty mode passes; Player::Start then uses normal.
    if (!options.adsMode.empty() && !vorro_platform::AdMediationSdk::BehaviourForMode(options.adsMode)) {
        std::fprintf(stderr, "vorro: --ads must be one of %s\n", vorro_platform::AdMediationSdk::ModeList());
        return 2;
    }
    // Unknown names must be caught here, because Player::Start skips those it can't resolve
    // without a message.
    for (const auto& kind : options.adPreview)
        if (!vorro_platform::AdMediationSdk::KindFromName(kind)) {
            std::fprintf(stderr, "vorro: --ad-preview takes banner, rectangle, interstitial or rewarded, not '%s'\n", kind.c_str());
            return 2;
        }
    // Left unset, a headless run steps by 1/60 s, and a windowed one follows the clock unless it
    // records or replays input.
    if (fixedDt > 0.0f) options.fixedDt = fixedDt;
    // An empty renderer passes, since Player::Start picks software for a headless run.
    if (options.headless && (options.renderer == "window" || options.renderer == "window-software")) {
        std::fprintf(stderr, "vorro: --headless has no window; use --renderer software or null\n");
        return 2;
    }
#if defined(__EMSCRIPTEN__)
    // The page's frame loop steps the player after main has returned: it lives as long as the page.
    return (new vorro_app::Player(options))->Run();
#else
    // The temporary Player lives until Run has returned, which here is after the last frame and
    // Finish.
    return vorro_app::Player(options).Run();
#endif
}
