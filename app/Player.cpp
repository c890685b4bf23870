#include "app/Player.h"

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/AssetLocator.h"
#include "app/ComponentCatalog.h"
#include "game/ui/InputScreenMapping.h"
#include "game/stage/StageCreator.h"
#include "app/WindowEvents.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/net/WebAnswerPacer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowRenderBackend.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UISystem.h"
#include "game/privacy/AndroidUrlParameterHandler.h"
#include "platform/admediation/AdMediationSdk.h"

namespace vorro_app {
using App::Core::InputScreenMapping;
namespace {

constexpr const char* kWindowTitle = "Vorro";

void PrintNoDisplay(const std::string& reason) {
    std::fprintf(stderr,
                 "vorro: cannot open a window: %s\n"
                 "  There seems to be no display. To run without one:\n"
                 "    vorro --headless                       (software renderer; add --screenshot-every 60 for PNGs)\n"
                 "  or start it under a virtual display:\n"
                 "    xvfb-run -a -s \"-screen 0 1080x1920x24\" vorro\n",
                 reason.empty() ? "no video device" : reason.c_str());
}

// A DRM render node is how a GPU driver shows itself on Linux; none means GL would be software.
bool HasGpuRenderNode() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

std::string ScreenshotPath(const std::string& dir, long long frame) {
    char name[64];
    std::snprintf(name, sizeof name, "frame_%06lld.png", frame);
    return (std::filesystem::path(dir) / name).string();
}

void TakeScreenshot(engine::RenderSystem& render, const std::string& dir, long long frame) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string path = ScreenshotPath(dir, frame);
    if (render.SaveScreenshot(path)) engine::Trace::Write("screenshot", {{"path", path}});
}

// The language of the messages as the C library would pick it: LC_ALL, then LC_MESSAGES, then
// LANG, the first one set and not empty.
engine::SystemLanguage SystemLanguageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* locale = std::getenv(name); locale && *locale)
            return engine::Application::LanguageFromLocale(locale);
    return engine::Application::LanguageFromLocale("");
}

}  // namespace

// The consent scene starts the game; the stage scene plays alone in a tree without it.
std::string DefaultFirstScene() {
    for (const char* name : {"Consent", "Root"})
        if (engine::SceneManager::SceneExists(name)) return name;
    return "VorroStage";
}

Player::Player(PlayerOptions options) : options_(std::move(options)) {}
Player::~Player() = default;

int Player::Run() {
    if (int code = Start(); code != kRunning) return code;
#if defined(__EMSCRIPTEN__)
    // The browser calls every frame (at its display rate); Run returns to it at once and the
    // player lives on until the page goes.
    RunInBrowser(*this);
    return 0;
#else
    using Clock = std::chrono::steady_clock;
    for (;;) {
        auto started = Clock::now();
        if (!Step()) break;
        if (window_) {
            // Hold the frame rate the game asked for (60 when it asked for none).
            int target = runtime_->application().targetFrameRate;
            int fps = target > 0 ? target : 60;
            auto budget = std::chrono::duration<float>(1.0f / fps);
            auto spent = Clock::now() - started;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    return Finish();
#endif
}

int Player::Start() {
    runtime_ = std::make_unique<engine::Runtime>();
    auto& rt = *runtime_;
    auto& app = rt.application();
    app.version = VORRO_VERSION;
    app.isDevelopmentBuild = options_.dev;
    engine::Log::SetEnabled(options_.dev);
    if (!options_.dataDir.empty()) app.persistentDataPath = options_.dataDir;
    app.systemLanguage = options_.language.empty() ? SystemLanguageFromEnvironment()
                                                   : engine::Application::LanguageFromLocale(options_.language);
    rt.random().Seed(options_.seed);

    RegisterEverything();
    AssetSearch search = AssetLocator::ForThisProgram(options_.assetsDir);
    std::optional<std::filesystem::path> found = AssetLocator::Find(search);
    if (!found) {
        std::fprintf(stderr, "vorro: no asset folder (one holding scenes/) found; looked in %s\n",
                     AssetLocator::Describe(AssetLocator::Candidates(search)).c_str());
        return 2;
    }
    std::string assets = found->string();
    engine::InitAssets(assets);

    if (!options_.traceFile.empty()) {
        if (!rt.Module<engine::TraceLog>().Open(options_.traceFile)) return 2;
    }
    rt.sceneLoaded().Add([](engine::Scene* scene, engine::LoadSceneMode) {
        engine::Trace::Write("scene_loaded", {{"name", scene->name()}});
    });

    std::string first = options_.scene.empty() ? DefaultFirstScene() : options_.scene;
    if (!engine::SceneManager::SceneExists(first)) {
        std::fprintf(stderr, "vorro: no scene named '%s' under %s/scenes\n", first.c_str(), assets.c_str());
        return 2;
    }

    // Renderer: a window, or a surface in memory when headless. Left to choose, the window draws
    // on the GPU only where there is one: without a GPU render node Mesa would run GL on the CPU
    // (llvmpipe), slower than the engine's own rasteriser and ~90 MB heavier.
    std::string renderer = options_.renderer;
    if (renderer.empty()) {
        renderer = options_.headless ? "software" : (HasGpuRenderNode() ? "window" : "window-software");
        if (renderer == "window-software")
            engine::Log::Info("Player: no GPU render node (/dev/dri/renderD*); the window draws with the software renderer");
    }
    auto& render = rt.Module<engine::RenderSystem>();
    engine::WindowRenderBackend*& window = window_;
    if (renderer == "window" || renderer == "window-software") {
        std::string error;
        auto drawing = renderer == "window" ? engine::WindowDrawing::Gpu : engine::WindowDrawing::Software;
        auto backend = engine::CreateWindowRenderBackend(kWindowTitle, options_.width, options_.height, &error, drawing);
        if (!backend) {
            PrintNoDisplay(error);
            return 2;
        }
        window = backend.get();
        // Frames are read back only for screenshots, which ask for theirs before it is drawn.
        window->SetKeepFrames(false);
        render.SetBackend(std::move(backend));
    } else if (renderer == "software") {
        render.SetBackend(engine::CreateSoftwareRenderBackend(options_.width, options_.height));
    } else {
        render.SetBackend(engine::CreateNullRenderBackend(options_.width, options_.height));
    }
    if (options_.cutoutTop > 0 || options_.cutoutBottom > 0)
        engine::Screen::SimulateCutout(options_.cutoutTop, options_.cutoutBottom);
    engine::Trace::Write("renderer", {{"name", renderer},
                                      {"backend", render.backend().name()},
                                      {"width", render.screenWidth()},
                                      {"height", render.screenHeight()}});

    // Input: a script when given, else the window's mouse and touches.
    auto& input = rt.Module<engine::InputSystem>();
    engine::SdlInputBackend*& windowInput = windowInput_;
    if (!options_.inputFile.empty()) {
        auto script = engine::ScriptedInput::LoadFile(options_.inputFile);
        if (!script) {
            std::fprintf(stderr, "vorro: %s\n", script.error.c_str());
            return 2;
        }
        // A script replays at any screen size: its positions are fitted to the screen of the
        // moment they are given out (the rendering resolution changes during start-up).
        if (auto recorded = script.input->screenSize()) {
            engine::Vector2 from = *recorded;
            script.input->SetPositionMapper([from](engine::Vector2 p) {
                return InputScreenMapping::Map(p, from, InputScreenMapping::CurrentScreen(), InputScreenMapping::StageCamera());
            });
        }
        input.SetBackend(std::move(script.input));
    } else if (window) {
        windowInput = input.SetBackend(std::make_unique<engine::SdlInputBackend>(options_.width, options_.height));
    }
    // --record: what reaches the game is kept in the script format, in the pixels of the screen
    // size the program started with, and written at the end of the run.
    engine::InputRecorder*& recorder = recorder_;
    recordScreen_ = {static_cast<float>(render.screenWidth()), static_cast<float>(render.screenHeight())};
    engine::Vector2 recordScreen = recordScreen_;
    if (!options_.recordFile.empty()) {
        auto wrapped = std::make_unique<engine::InputRecorder>(input.TakeBackend());
        wrapped->SetPositionMapper([recordScreen](engine::Vector2 p) {
            return InputScreenMapping::Map(p, InputScreenMapping::CurrentScreen(), recordScreen, InputScreenMapping::StageCamera());
        });
        recorder = input.SetBackend(std::move(wrapped));
    }
    rt.Module<engine::UISystem>();  // answers the input layer's pointer-over-UI test from the start

    // Sound: the sound card in a window; a silent device that still keeps time when headless.
    rt.Module<engine::AudioSystem>().OpenDevice(options_.headless ? engine::AudioDeviceKind::Null
                                                                  : engine::AudioDeviceKind::Automatic);

    int& frames = frames_;
    frames = options_.frames;
    if (options_.headless) {
        rt.SetFixedFrameTime(options_.fixedDt.value_or(PlayerOptions::kHeadlessFrameTime));
        if (frames < 0) frames = PlayerOptions::kHeadlessDefaultFrames;
    } else if (options_.fixedDt) {
        rt.SetFixedFrameTime(options_.fixedDt);
    } else if (recorder || !options_.inputFile.empty()) {
        // Recorded and replayed runs step by the same fixed frame time, so a recording made in
        // the window replays headless frame for frame.
        rt.SetFixedFrameTime(PlayerOptions::kHeadlessFrameTime);
    }
    // Fixed steps may run faster than the clock: a request's time-out still lasts real seconds.
    // (A page's frames come at the display's pace, never ahead of the clock: no pacer there.)
#if !defined(__EMSCRIPTEN__)
    if (rt.fixedFrameTime()) rt.Module<engine::WebAnswerPacer>();
#endif

    // Start-up facts the consent scene reads as it loads: the launching link and the ad SDK's pace.
    if (options_.linkQuery) Qv::PTT::AndroidUrlParameterHandler::SetLaunchLinkQuery(*options_.linkQuery);
    if (options_.adInitDelay) vorro_platform::AdMediationSdk::Current().set_initDelaySeconds(*options_.adInitDelay);
    if (options_.adInitNever) vorro_platform::AdMediationSdk::Current().set_initNeverCompletes(true);
    if (auto ads = vorro_platform::AdMediationSdk::BehaviourForMode(options_.adsMode.empty() ? "normal" : options_.adsMode))
        vorro_platform::AdMediationSdk::Current().set_behaviour(*ads);
    if (!options_.adPreview.empty()) {
        std::vector<vorro_platform::AdMediationSdk::AdKind> kinds;
        for (const auto& name : options_.adPreview)
            if (auto kind = vorro_platform::AdMediationSdk::KindFromName(name)) kinds.push_back(*kind);
        vorro_platform::AdMediationSdk::Current().QueuePreviews(kinds);
    }

    if (!rt.LoadSceneNow(first)) {
        std::fprintf(stderr, "vorro: the scene '%s' could not be loaded\n", first.c_str());
        return 2;
    }
    // The debug stage of a stage scene played alone; read by its controller on the first frame.
    auto applyStage = [this] {
        if (options_.stage <= 0) return;
        for (auto* creator : engine::Entik::FindObjectsOfType<App::Vorro::StageCreator>(true))
            creator->set_DebugStageNo(options_.stage);
    };
    applyStage();
    rt.sceneLoaded().Add([this, applyStage](engine::Scene*, engine::LoadSceneMode) {
        if (stageOnLoad_) applyStage();
        stageOnLoad_ = false;
    });
    first_ = first;
    last_ = std::chrono::steady_clock::now();
    return kRunning;
}

bool Player::Step() {
    if (frames_ >= 0 && stepped_ >= frames_) return false;
    ++stepped_;
    auto& rt = *runtime_;
    auto& app = rt.application();
    auto& render = rt.Module<engine::RenderSystem>();
    engine::WindowRenderBackend* window = window_;
    engine::SdlInputBackend* windowInput = windowInput_;
    using Clock = std::chrono::steady_clock;
    {
        bool screenshotNow = false;
        if (window) {
            WindowRequests requests = PumpWindowEvents(*window, windowInput);
            if (requests.quit) return false;
            screenshotNow = requests.screenshot;
            if (requests.reload && options_.dev) {
                engine::SceneManager::LoadScene(first_);
                stageOnLoad_ = true;
            }
            if (windowInput) windowInput->SetPixelSize(render.screenWidth(), render.screenHeight());
        }
        auto now = Clock::now();
        float real = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        long long next = rt.time().frameCount + 1;
        if (window && (screenshotNow || (options_.screenshotEvery > 0 && next % options_.screenshotEvery == 0)))
            window->KeepNextFrame();
        rt.Frame(real);
        long long frame = rt.time().frameCount;
        if (options_.screenshotEvery > 0 && frame % options_.screenshotEvery == 0) screenshotNow = true;
        if (screenshotNow) TakeScreenshot(render, options_.screenshotDir, frame);
        if (app.quitRequested) return false;
    }
    return true;
}

int Player::Finish() {
    auto& rt = *runtime_;
    if (recorder_ && !recorder_->Save(options_.recordFile, recordScreen_)) {
        std::fprintf(stderr, "vorro: cannot write the recording to %s\n", options_.recordFile.c_str());
    }
    engine::Trace::Write("exit", {{"frames", static_cast<long long>(rt.time().frameCount)}});
    return 0;
}

}  // namespace vorro_app
