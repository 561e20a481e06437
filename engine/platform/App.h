#pragma once
// The application: builds the engine with its backends, loads the content, runs the frame loop
// in a window or headless, and shuts down cleanly (the settings store is flushed).
//
// Windowed runs use the system clock, the SDL renderer and the sound device; headless runs use
// the virtual clock (every frame is 1/60 s of real time), draw nothing and play no sound, so they
// run faster than real time and reproduce a seed exactly. Without a display a windowed run falls
// back to headless and says so.
#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct AppOptions {
    /// Scene to start; empty: the first scene of the build list.
    std::string scene;
    /// The content folder (scenes, prefabs, resources).
    std::filesystem::path contentDir;
    /// Where the settings file lives; empty: the per-user data folder.
    std::filesystem::path dataDir;
    /// False: settings live in memory only and never touch the disk (simulations without a
    /// data folder).
    bool keepSettings = true;
    /// Seed for engine::Random; none: taken from the time.
    std::optional<uint64_t> seed;
    bool headless = false;
    bool fullscreen = false;
    /// Window size, and the screen size of headless runs and their screenshots, in pixels.
    int width = 1280;
    int height = 720;
    /// Stop after this many frames / real seconds (either or both; none: until quit).
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    /// Screenshot written at the end of the run; empty: none.
    std::filesystem::path screenshot;
    /// When set, sound is mixed into memory on the run's clock instead of going to a device and
    /// written to this WAV file at the end (works headless too); empty: the usual output.
    std::filesystem::path recordAudio;
    /// Loads the content into the engine's scene manager (scene sources, build list). The app
    /// supplies the content-folder loader when this is empty. Returns false after logging why.
    std::function<bool(Engine&, const std::filesystem::path& contentDir)> loadContent;
    /// Called once the start scene is loaded, before its first frame (the game uses it to hand
    /// player one to the autoplay bot in demo runs).
    std::function<void(Engine&)> sceneStarted;
    /// Called after every scene load, the start scene's included (before sceneStarted), before
    /// its first frame (the game hands each fight to the autoplay bot in demo runs).
    std::function<void(Engine&)> sceneLoaded;
    /// Called once when the run ends, before its scene and settings store go (the game keeps
    /// the replay of the match it was in).
    std::function<void(Engine&)> beforeShutdown;
    /// Called right after each frame's events are pumped, before the UI or the game sees them
    /// (a replay being watched takes its own keys there and keeps every other input from the game).
    std::function<void()> inputPumped;
    /// How many frames the desktop loop runs in its next turn (one turn a display frame); empty:
    /// one. The browser's display callback runs one frame a call whatever this says.
    /// At 0 the turn only pumps the events and draws the picture again, so a held game still
    /// answers its keys and shows what covers it.
    std::function<int(Engine&)> framesThisTurn;
};

class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Process exit codes of run().
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailed = 1;      ///< content, scene or screenshot failed
    static constexpr int kExitBadArgument = 2; ///< the scene named on the command line does not exist
    /// The per-user data folder the settings live in when AppOptions::dataDir is empty (empty
    /// when the system has none).
    static std::filesystem::path defaultDataDir();
    /// A run ended by SIGINT or SIGTERM exits with 128 + the signal's number (130, 143), after the
    /// same clean shutdown as any other run.

    /// Sets everything up, runs frames until a limit is reached or quit is asked, shuts down.
    /// Returns the process exit code (kExit...). In a web build it returns once the game has
    /// started and the browser calls the frames from then on: the App must outlive main()
    /// there (see kFramesOutliveRun).
    int run();

#ifdef __EMSCRIPTEN__
    static constexpr bool kFramesOutliveRun = true;
#else
    static constexpr bool kFramesOutliveRun = false;
#endif

    /// True when the run is (or fell back to) headless. Valid once run() has started.
    bool headless() const { return m_headless; }
    /// Frames run so far.
    int64_t framesRun() const { return m_frames; }
    /// The scene the run started with (empty when none was loaded).
    const std::string& startScene() const { return m_startScene; }

private:
    struct Impl;
    /// Returns kExitOk or the code to exit with.
    int start();
    bool openWindow();
    bool takeFinalScreenshot();
    std::unique_ptr<SettingsStore> openSettings() const;
    void loop();
#ifdef __EMSCRIPTEN__
    void runInBrowser();
#endif
    void shutdown();

    AppOptions m_options;
    std::unique_ptr<Impl> m_impl;
    bool m_headless = false;
    int64_t m_frames = 0;
    std::string m_startScene;
    int m_interruptedBy = 0; ///< the signal that ended the run, 0 when none
    bool m_recordingFailed = false; ///< the sound recording asked for could not be written
    bool m_physicsBroke = false;    ///< a headless run stopped on a body gone NaN
};

} // namespace engine
