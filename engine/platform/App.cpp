#include "engine/platform/App.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"

#include <SDL.h>

#include <atomic>
#include <csignal>

namespace engine {
namespace {

std::atomic<bool> g_interrupted{false};

extern "C" void onInterrupt(int) {
    g_interrupted = true;
}

// Clears the per-frame input flags once the frame is over.
class InputFrameSystem final : public EngineSystem {
public:
    void endFrame() override { Input::instance().endFrame(); }
};

// The settings store in `dir`, or in the per-user data folder when `dir` is empty; in memory only
// when no folder can be had.
std::unique_ptr<SettingsStore> openSettingsIn(std::filesystem::path dir) {
    if (dir.empty()) {
        char* pref = SDL_GetPrefPath("Ragfight", "Ragfight");
        if (!pref) {
            log::warn("No per-user data folder ({}): settings are kept in memory only", SDL_GetError());
            return std::make_unique<SettingsStore>();
        }
        dir = pref;
        SDL_free(pref);
    }
    log::info("Settings folder {}", dir.string());
    return std::make_unique<SettingsStore>(dir);
}

} // namespace

struct App::Impl {
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<AudioBackend> audio;
    std::unique_ptr<Engine> engine;
    AudioSystem audioSystem;
    InputFrameSystem inputSystem;
    void (*previousSigint)(int) = SIG_DFL;
    void (*previousSigterm)(int) = SIG_DFL;
};

App::App(AppOptions options) : m_options(std::move(options)), m_impl(std::make_unique<Impl>()) {}

App::~App() {
    shutdown();
}

int App::run() {
    if (!start()) {
        shutdown();
        return 1;
    }
    loop();
    shutdown();
    return 0;
}

std::unique_ptr<SettingsStore> App::openSettings() const {
    if (!m_options.keepSettings && m_options.dataDir.empty()) return std::make_unique<SettingsStore>();
    return openSettingsIn(m_options.dataDir);
}

bool App::start() {
    Impl& im = *m_impl;
    Device::clearQuit();
    g_interrupted = false;
    im.previousSigint = std::signal(SIGINT, onInterrupt);
    im.previousSigterm = std::signal(SIGTERM, onInterrupt);

    m_headless = true;
    if (!m_options.headless) log::info("Windowed play is not available in this build; running headless");

    if (m_options.seed) {
        Random::seed(*m_options.seed);
        log::info("Random seed {}", *m_options.seed);
    } else {
        log::info("Random seed {}", Random::seedFromTime());
    }

    im.store = openSettings();
    SettingsStore::setInstance(im.store.get());

    im.audio = createAudioBackend(!m_headless);
    setAudioBackend(im.audio.get());

    im.engine = std::make_unique<Engine>(std::make_unique<VirtualClock>());
    im.engine->addSystem(&im.audioSystem);
    im.engine->addSystem(&im.inputSystem);
    Input::instance().reset();

    if (m_options.loadContent && !m_options.loadContent(*im.engine, m_options.contentDir)) {
        log::error("Could not load the content from {}", m_options.contentDir.string());
        return false;
    }
    std::string scene = m_options.scene;
    if (scene.empty() && !im.engine->scenes().buildList().empty())
        scene = im.engine->scenes().buildList().front();
    if (scene.empty()) {
        log::warn("No scene to start: the build list is empty");
    } else if (!im.engine->scenes().hasScene(scene)) {
        log::error("Unknown scene \"{}\"", scene);
        return false;
    } else if (!im.engine->loadSceneNow(scene)) {
        log::error("Scene \"{}\" could not be loaded", scene);
        return false;
    }
    return true;
}

void App::loop() {
    Engine& engine = *m_impl->engine;
    while (!Device::quitRequested() && !g_interrupted) {
        if (m_options.frames && m_frames >= *m_options.frames) break;
        if (m_options.seconds && engine.clock().now() >= *m_options.seconds - 1e-9) break;
        engine.frame();
        ++m_frames;
    }
    if (g_interrupted) log::info("Interrupted: shutting down");
    Device::clearQuit(); // the request is used up by this run
}

void App::shutdown() {
    Impl& im = *m_impl;
    if (!im.engine && !im.store) return;
    if (im.engine) {
        im.engine->removeSystem(&im.audioSystem);
        im.engine->removeSystem(&im.inputSystem);
        im.engine.reset(); // objects' onDestroy may still write settings
    }
    setAudioBackend(nullptr);
    im.audio.reset();
    if (im.store) {
        im.store->flush();
        SettingsStore::setInstance(nullptr);
        im.store.reset();
    }
    Input::instance().reset();
    std::signal(SIGINT, im.previousSigint);
    std::signal(SIGTERM, im.previousSigterm);
}

} // namespace engine
