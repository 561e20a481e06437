#include "engine/platform/App.h"

#include "engine/platform/BrowserFiles.h"
#include "engine/platform/PausedOverlay.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CaptureAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputEvents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Device.h"
#include "engine/platform/FrameRate.h"
#include "engine/platform/InterruptGuard.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserLoop.h"
#endif

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <optional>
#include <thread>

namespace engine {
namespace {

/// Without a display the game still runs, headless, for this long unless told otherwise.
constexpr double kFallbackDemoSeconds = 30.0;
/// A window in the background draws this often at most.
constexpr double kBackgroundFrameSeconds = 0.1;

// The settings store in `dir`, or in the per-user data folder when `dir` is empty; in memory only
// when no folder can be had.
std::unique_ptr<SettingsStore> openSettingsIn(std::filesystem::path dir) {
    if (dir.empty()) {
        dir = App::defaultDataDir();
        if (dir.empty()) {
            log::warn("No per-user data folder ({}): settings are kept in memory only", SDL_GetError());
            return std::make_unique<SettingsStore>();
        }
    }
    log::info("Settings folder {}", dir.string());
    return std::make_unique<SettingsStore>(dir);
}

} // namespace

struct App::Impl final : EngineSystem, DeviceBackend {
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<AudioBackend> audio;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderBackend> renderBackend;
    std::unique_ptr<RenderBackend> offscreen; ///< headless screenshots only
    std::unique_ptr<RenderSystem> renderSystem;
    std::unique_ptr<UiSystem> uiSystem;
    std::unique_ptr<Engine> engine;
    SystemClock* systemClock = nullptr; ///< the engine's clock in a window
    AudioSystem audioSystem;
    std::unique_ptr<SdlEventPump> pump; ///< windowed runs only
    PausedOverlay paused;               ///< drawn over the picture while the window has no focus
    bool gamepads = false;              ///< SDL's controller subsystem is ours to close
    std::optional<InterruptGuard> interrupts; ///< SIGINT/SIGTERM end the loop, from start to shutdown

    // ---- EngineSystem: the event pump at the start of a frame, input bookkeeping at its end ----
    void pollInput() override {
        if (pump) pump->pumpAll(Input::instance());
        BrowserFiles::deliverUploads(Input::instance());
        if (inputPumped) inputPumped();
    }
    std::function<void()> inputPumped;
    void endFrame() override { Input::instance().endFrame(); }
    bool focused() const { return !pump || pump->focused(); }

    // ---- DeviceBackend ----
    bool vibrate(int milliseconds) override {
        if (!pump) return false;
        SdlInputEvents& events = pump->inputEvents();
        const int slot = events.firstGamepadSlot();
        return slot >= 0 && events.rumble(slot, 0.75f, milliseconds);
    }
    bool openUrl(const std::string& url) override {
        if (SDL_OpenURL(url.c_str()) != 0) {
            log::info("The browser could not be started for {}: {}", url, SDL_GetError());
            return false;
        }
        return true;
    }
    bool captureScreenshot(const std::filesystem::path& file) override {
        std::string error;
        if (drawToPng(file, &error)) return true;
        log::warn("Screenshot {} not written: {}", file.string(), error);
        return false;
    }

    /// Draws the scene as it stands now and writes it to `file` (its folder must exist). Headless
    /// runs draw nothing, so they draw this one frame into a software target made on first use.
    bool drawToPng(const std::filesystem::path& file, std::string* error) {
        if (!renderSystem || !renderBackend) {
            *error = "nothing is being drawn";
            return false;
        }
        RenderBackend* target = renderBackend.get();
        if (target->isNull()) {
            try {
                if (!offscreen)
                    offscreen = SdlRenderBackend::createOffscreen(target->width(), target->height());
            } catch (const std::exception& e) {
                *error = e.what();
                return false;
            }
            target = offscreen.get();
        }
        renderSystem->setBackend(*target);
        renderSystem->draw();
        const bool ok = saveScreenshotPng(*target, file.string(), error);
        renderSystem->setBackend(*renderBackend);
        return ok;
    }
};

App::App(AppOptions options) : m_options(std::move(options)), m_impl(std::make_unique<Impl>()) {}

App::~App() {
    shutdown();
}

int App::run() {
    if (const int code = start(); code != kExitOk) {
        shutdown();
        // A load stopped by SIGINT or SIGTERM ends the run as the signal does, not as a failure.
        if (m_interruptedBy != 0) return InterruptGuard::exitStatusFor(m_interruptedBy);
#ifdef __EMSCRIPTEN__
        BrowserLoop::tellPage("failed", "the game could not start (the browser console says why)");
#endif
        return code;
    }
#ifdef __EMSCRIPTEN__
    runInBrowser();
    return kExitOk;
#endif
    loop();
    const bool shotOk = InterruptGuard::requested() || takeFinalScreenshot();
    shutdown();
    // A signal, even one that came during the shutdown, says the run did not end as asked.
    if (m_interruptedBy != 0) return InterruptGuard::exitStatusFor(m_interruptedBy);
    // A run that could not write what it was asked to (the screenshot, the sound) failed.
    return shotOk && !m_recordingFailed && !m_physicsBroke ? kExitOk : kExitFailed;
}

std::filesystem::path App::defaultDataDir() {
    char* pref = SDL_GetPrefPath("Ragfight", "Ragfight");
    if (!pref) return {};
    std::filesystem::path dir = pref;
    SDL_free(pref);
    return dir;
}

std::unique_ptr<SettingsStore> App::openSettings() const {
    if (!m_options.keepSettings && m_options.dataDir.empty()) return std::make_unique<SettingsStore>();
    return openSettingsIn(m_options.dataDir);
}

bool App::openWindow() {
    Impl& im = *m_impl;
    std::string reason;
    if (!Window::videoAvailable(&reason)) {
        log::warn("No display available ({}): running headless instead", reason);
        return false;
    }
    try {
        WindowOptions wo;
        wo.title = "Ragfight";
        wo.fullscreen = m_options.fullscreen;
        wo.width = m_options.width;
        wo.height = m_options.height;
        im.window = std::make_unique<Window>(wo);
        // SDL falls back to video drivers that show nothing when there is no display.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
            log::warn("No display available (only SDL's \"{}\" video driver): running headless instead",
                      driver);
            im.window.reset();
            return false;
        }
        // The frame rate rule (FrameRate.h): vsync holds 60 only on a 60 Hz display; elsewhere
        // the loop's frame limiter does it.
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(im.window->sdlWindow());
        const int refresh =
            display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
        const FramePacing pacing = pacingFor(refresh);
        log::info("Display at {} Hz: {}", refresh,
                  pacing.vsync ? "vsync holds 60 frames a second"
                               : "a frame limiter holds 60 frames a second");
        im.renderBackend = std::make_unique<SdlRenderBackend>(*im.window, pacing.vsync);
    } catch (const std::exception& e) {
        log::warn("{}: running headless instead", e.what());
        im.renderBackend.reset();
        im.window.reset();
        return false;
    }
    return true;
}

int App::start() {
    Impl& im = *m_impl;
    Device::clearQuit();
    m_interruptedBy = 0;
    PhysicsWorld::forgetBrokenBody();
    im.interrupts.emplace();

    m_headless = m_options.headless || !openWindow();
#ifdef __EMSCRIPTEN__
    // A page has no terminal to fall back to: without a picture the game does not run.
    if (m_headless && !m_options.headless) {
        log::error("The game cannot draw in this browser (WebGL is unavailable)");
        return kExitFailed;
    }
#endif
    if (m_headless && !m_options.headless && !m_options.frames && !m_options.seconds) {
        m_options.seconds = kFallbackDemoSeconds;
        log::warn("Headless demo: {} seconds on the virtual clock, then the game ends", kFallbackDemoSeconds);
    }
    if (!m_headless) {
        // Events and controllers: the window's video subsystem already brought up the event queue.
        im.gamepads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!im.gamepads) log::warn("Gamepads are unavailable: {}", SDL_GetError());
    } else {
        im.renderBackend = std::make_unique<NullRenderBackend>(m_options.width, m_options.height);
    }
    log::info("{}", m_headless ? "Running headless on the virtual clock" : "Running in a window");

    if (m_options.seed) {
        Random::seed(*m_options.seed);
        log::info("Random seed {}", *m_options.seed);
    } else {
        log::info("Random seed {}", Random::seedFromTime());
    }

    im.store = openSettings();
    SettingsStore::setInstance(im.store.get());

    if (!m_options.recordAudio.empty()) {
        im.audio = std::make_unique<CaptureAudioBackend>();
        log::info("Recording the sound to {}", m_options.recordAudio.string());
    } else {
        im.audio = createAudioBackend(!m_headless);
    }
    setAudioBackend(im.audio.get());

    if (m_headless) {
        im.engine = std::make_unique<Engine>(std::make_unique<VirtualClock>());
    } else {
        auto clock = std::make_unique<SystemClock>();
        im.systemClock = clock.get();
        im.engine = std::make_unique<Engine>(std::move(clock));
        im.pump = std::make_unique<SdlEventPump>(im.window.get(), im.systemClock);
    }
    im.renderSystem = std::make_unique<RenderSystem>(*im.renderBackend);
    im.uiSystem = std::make_unique<UiSystem>();
    im.uiSystem->attachTo(*im.renderSystem);
    if (im.pump) {
        im.pump->onFocusLost = [ui = im.uiSystem.get()] { ui->resetPointers(); }; // presses never finished
        // Last of all passes, so it covers the world and every canvas.
        im.renderSystem->addOverlayPass(
            [&im](RenderBackend&, DrawList& list) {
                if (!im.focused()) im.paused.draw(list, Screen::width, Screen::height);
            },
            std::numeric_limits<int>::max());
    }
    // Order matters: events are pumped first, then the UI takes the pointers it hits before the
    // game sees them; rendering comes last.
    im.inputPumped = m_options.inputPumped;
    im.engine->addSystem(&im);
    im.engine->addSystem(im.uiSystem.get());
    im.engine->addSystem(&im.audioSystem);
    im.engine->addSystem(im.renderSystem.get());
    Device::setBackend(&im);
    Input::instance().reset();

    if (m_options.loadContent && !m_options.loadContent(*im.engine, m_options.contentDir)) {
        log::error("Could not load the content from {}", m_options.contentDir.string());
        return kExitFailed;
    }
    std::string scene = m_options.scene;
    if (scene.empty() && !im.engine->scenes().buildList().empty())
        scene = im.engine->scenes().buildList().front();
    if (scene.empty()) {
        // Content whose build list could not be read must not pass for a run that worked.
        log::error("No scene to start: the build list is empty");
        return kExitFailed;
    } else if (!im.engine->scenes().hasScene(scene)) {
        const auto& known = im.engine->scenes().buildList();
        std::string names;
        for (const std::string& n : known)
            names += (names.empty() ? "" : ", ") + n;
        log::error("Unknown scene \"{}\" (the build list has: {})", scene,
                   names.empty() ? "no scenes" : names);
        return kExitBadArgument;
    }
    if (m_options.sceneLoaded) im.engine->scenes().setLoadedListener(m_options.sceneLoaded);
    // In a window the sounds are made on worker threads from the start: made when a scene first
    // looks them up, a level's music alone held its first frame for some 50 ms.
    if (!m_headless) ClipLibrary::instance().prepareBuiltIns();
    // The scene manager has said why the scene did not load.
    if (!im.engine->loadSceneNow(scene)) return kExitFailed;
    m_startScene = scene;
    if (m_options.sceneStarted) m_options.sceneStarted(*im.engine);
    return kExitOk;
}

void App::loop() {
    Impl& im = *m_impl;
    Engine& engine = *im.engine;
    // 60 frames a second (FrameRate.h): headless runs are on the virtual clock, which advances
    // 1/60 s a frame; a window is held by vsync on a 60 Hz display and by this limiter otherwise.
    using Steady = std::chrono::steady_clock;
    const auto started = Steady::now();
    FrameLimiter limiter([started] { return std::chrono::duration<double>(Steady::now() - started).count(); },
                         [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); });
    while (!Device::quitRequested() && !InterruptGuard::requested()) {
        if (m_options.frames && m_frames >= *m_options.frames) break;
        if (m_options.seconds && engine.clock().now() >= *m_options.seconds - 1e-9) break;
        const int n = m_options.framesThisTurn ? m_options.framesThisTurn(engine) : 1;
        if (n <= 0) {
            // A held turn: the events and the picture only; the game's frame does not run.
            im.pollInput();
            im.renderSystem->render();
            im.endFrame();
        }
        // Only the turn's last frame is drawn: presented, each would wait for the display, and a
        // turn of several frames would take as many display frames.
        for (int i = 0; i < n; ++i) {
            const bool drawn = i == n - 1;
            if (!drawn) engine.removeSystem(im.renderSystem.get());
            engine.frame();
            if (!drawn) engine.addSystem(im.renderSystem.get());
            ++m_frames;
        }
        if (m_headless && !PhysicsWorld::brokenBody().empty()) {
            // Nothing can end a match whose bodies are NaN: a run without a player to see it stops.
            log::error("The physics broke down (the body of '{}'); the headless run stops", PhysicsWorld::brokenBody());
            m_physicsBroke = true;
            break;
        }
        if (m_headless) continue;
        // In the background a window never spins a core.
        limiter.setPeriod(im.focused() ? kFrameSeconds : kBackgroundFrameSeconds);
        limiter.wait();
    }
    if (InterruptGuard::requested())
        log::info("Interrupted by signal {}: shutting down", InterruptGuard::signalNumber());
    Device::clearQuit(); // the request is used up by this run
}

#ifdef __EMSCRIPTEN__
// The browser calls the frames from its display callback (BrowserLoop); the same limits as
// loop() end the run, after which the page is told the game has ended.
void App::runInBrowser() {
    BrowserLoop::run(
        [this] {
            if (Device::quitRequested()) return false;
            if (m_options.frames && m_frames >= *m_options.frames) return false;
            if (m_options.seconds && m_impl->engine->clock().now() >= *m_options.seconds - 1e-9) return false;
            m_impl->engine->frame();
            ++m_frames;
            return true;
        },
        [this] {
            Device::clearQuit();
            shutdown();
            BrowserLoop::tellPage("ended", std::to_string(m_frames));
        });
}
#endif

bool App::takeFinalScreenshot() {
    if (m_options.screenshot.empty()) return true;
    const std::filesystem::path& file = m_options.screenshot;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (!m_impl->drawToPng(file, &error)) {
        log::error("Screenshot {} not written: {}", file.string(), error);
        return false;
    }
    log::info("Screenshot saved to {}", file.string());
    return true;
}

void App::shutdown() {
    Impl& im = *m_impl;
    if (!im.engine && !im.store && !im.window) return;
    if (im.engine && m_options.beforeShutdown) m_options.beforeShutdown(*im.engine);
    if (im.engine) {
        im.engine->removeSystem(&im);
        im.engine->removeSystem(&im.audioSystem);
        if (im.uiSystem) im.engine->removeSystem(im.uiSystem.get());
        if (im.renderSystem) im.engine->removeSystem(im.renderSystem.get());
        im.engine.reset(); // objects' onDestroy may still write settings
        im.systemClock = nullptr;
    }
    Device::setBackend(nullptr);
    if (im.uiSystem) im.uiSystem->detach();
    im.uiSystem.reset();
    im.renderSystem.reset();
    im.offscreen.reset();
    im.renderBackend.reset();
    setAudioBackend(nullptr);
    if (auto* capture = dynamic_cast<CaptureAudioBackend*>(im.audio.get())) {
        std::string error;
        if (capture->writeWav(m_options.recordAudio, &error))
            log::info("Sound recording ({:.1f} s) saved to {}", capture->seconds(),
                      m_options.recordAudio.string());
        else {
            log::error("Sound recording not written: {}", error);
            m_recordingFailed = true;
        }
    }
    im.audio.reset();
    if (im.store) {
        im.store->flush();
        SettingsStore::setInstance(nullptr);
        im.store.reset();
    }
    im.pump.reset(); // closes the controllers before their subsystem goes
    if (im.gamepads) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        im.gamepads = false;
    }
    if (im.window) {
        im.window.reset();
        SDL_Quit(); // also ends SDL's own helpers (the session bus connection among them)
    }
    Input::instance().reset();
    if (im.interrupts) {
        if (InterruptGuard::requested()) m_interruptedBy = InterruptGuard::signalNumber();
        im.interrupts.reset();
    }
}

} // namespace engine
