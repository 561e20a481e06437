#include "app/ReplayCommand.h"

#include "app/ContentPaths.h"
#include "engine/replay/ReplayFile.h"
#include "game/match/MatchReplay.h"
#include "game/match/MatchRunner.h"

#include "engine/platform/App.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/replay/ReplayAdService.h"
#include "engine/replay/ReplayPlayer.h"
#include "game/match/ReplayViewer.h"
#include "game/services/AdsManager.h"
#include "game/state/RAMMode.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <iostream>

namespace {
constexpr int kUnreadable = 3;

uint64_t frameOf(double seconds) {
    return static_cast<uint64_t>(std::llround(std::max(0.0, seconds) * ReplayViewer::kFramesPerSecond));
}

// Watches `file` in a window on the game's own renderer, HUD and all. The match is played by
// the replay alone: the player's keys and pointer go to the viewer and never reach the game. A
// seek behind the frame shown plays the match again from its start in a new window run. The
// settings live in memory only, so nothing saved changes.
int watch(const engine::replay::File& file, const ReplayOptions& options, const std::string& warning) {
    const engine::replay::Header& h = file.header;
    ReplayViewer viewer(h.frames);
    const auto speedAt = std::find(ReplayViewer::kSpeeds.begin(), ReplayViewer::kSpeeds.end(), options.speed);
    viewer.setSpeedIndex(static_cast<int>(speedAt - ReplayViewer::kSpeeds.begin()));
    viewer.setPaused(options.paused);
    std::deque<uint64_t> seeks;
    for (double s : options.seeks) seeks.push_back(frameOf(s));
    const std::optional<uint64_t> until = options.until ? std::optional(frameOf(*options.until)) : std::nullopt;
    bool agreed = true;
    uint64_t shown = 0;
    int code = engine::App::kExitOk;
    for (;;) {
        engine::ReplayPlayer player(file);
        std::unique_ptr<engine::AdService> before = engine::takeAdService();
        auto adverts = std::make_unique<engine::ReplayAdService>(player);
        engine::setAdService(std::move(adverts));
        AdsManager::initialize();
        std::string why;
        std::string note = warning;
        engine::AppOptions play;
        play.scene = h.scene;
        play.contentDir = options.contentDir;
        play.keepSettings = false; // a store in memory: playback never changes saved progress
        play.seed = h.seed;
        play.screenshot = options.screenshot;
        // No time limit of the app's own: the viewer closes the run (and without a display the
        // app would otherwise stop a headless run after its demo length).
        play.seconds = 366.0 * 86400;
        engine::App* appRef = nullptr;
        auto begin = [&](engine::Engine& e) {
            why = MatchReplay::applyPlaySettings(h);
            if (why.empty()) player.begin(e, why);
            if (!why.empty()) engine::Device::quit();
        };
        play.loadContent = [&](engine::Engine& e, const std::filesystem::path& dir) {
            if (!loadGameContent(e, dir)) return false;
            resetMatchState();
            const auto& list = e.scenes().buildList();
            if (e.scenes().hasScene(h.scene) && (list.empty() || h.scene != list.front()))
                RAMMode::startedOnItsOwn(h.scene);
            if (!h.loadsInFirstFrame) begin(e);
            return why.empty();
        };
        play.sceneStarted = [&](engine::Engine& e) {
            // A match the game moved to in its first frame: that frame's scene change loads it.
            if (h.loadsInFirstFrame) {
                begin(e);
                e.scenes().load(h.scene);
            }
            if (engine::RenderSystem* render = engine::RenderSystem::current())
                render->addOverlayPass(
                    [&](engine::RenderBackend&, engine::DrawList& list) {
                        if (const auto at = player.partedAt(); at && note.find("parted") == std::string::npos)
                            note += fmt::format("{}parted from the recording at frame {}: {}", note.empty() ? "" : "; ",
                                                *at, player.partedBecause());
                        viewer.draw(list, engine::Screen::width, engine::Screen::height, player.framesPlayed(), note);
                    },
                    1 << 20);
        };
        play.inputPumped = [&] {
            engine::Input& in = engine::Input::instance();
            viewer.takeInput(in, player.framesPlayed(), engine::Screen::width, engine::Screen::height);
            // The replay alone plays the match: the keys go, and a pointer held down stays only
            // for the viewer (taken, as the UI takes its own, so neither the UI nor the game
            // starts anything from it).
            std::vector<engine::Pointer> held;
            for (const engine::Pointer& p : in.pointers())
                if (p.down) held.push_back(p);
            in.reset();
            for (const engine::Pointer& p : held) {
                in.pointerDown(p.id, p.position);
                engine::Pointer* q = in.pointerMutable(p.id);
                q->pressPosition = p.pressPosition;
                q->pressedThisFrame = false;
                q->consumedByUi = true;
            }
        };
        play.framesThisTurn = [&](engine::Engine&) {
            const uint64_t played = player.framesPlayed();
            if (!viewer.seekTarget() && !seeks.empty() && !viewer.restartWanted()) {
                viewer.seekTo(seeks.front());
                seeks.pop_front();
            }
            if (viewer.closeWanted() || (until && played >= *until && !viewer.seekTarget())) {
                engine::Device::quit();
                return 0;
            }
            int n = viewer.framesThisTurn(played);
            if (until && !viewer.seekTarget()) n = static_cast<int>(std::min<uint64_t>(n, *until - played));
            // Without a window nobody can close it or play on: a turn that would hold (the end,
            // or paused) with nothing more to seek ends the run.
            const bool stuck = n == 0 && (viewer.paused() || played >= h.frames) && !viewer.seekTarget() &&
                               !viewer.restartWanted() && seeks.empty();
            if (viewer.restartWanted() || (stuck && appRef && appRef->headless())) engine::Device::quit();
            return n;
        };
        play.beforeShutdown = [&](engine::Engine&) {
            shown = player.framesPlayed();
            agreed = agreed && player.agrees();
            if (const auto at = player.partedAt())
                std::cerr << "ragfight replay: " << options.file.string() << ": it parted from the recording at frame "
                          << *at << ": " << player.partedBecause() << "\n";
            player.end();
        };
        {
            engine::App app(std::move(play));
            appRef = &app;
            code = app.run();
        }
        engine::setAdService(std::move(before));
        if (code == engine::App::kExitBadArgument) {
            std::cerr << "ragfight replay: " << options.file.string() << ": its scene \"" << h.scene
                      << "\" is not in this game's content\n";
            return kUnreadable;
        }
        if (!why.empty()) {
            std::cerr << "ragfight replay: " << options.file.string() << ": " << why << "\n";
            return kUnreadable;
        }
        if (code != engine::App::kExitOk || !viewer.restartWanted() || viewer.closeWanted()) break;
        viewer.restarted();
    }
    std::cout << fmt::format("watched {} of {} frames; {}{}", shown, h.frames,
                             agreed ? "every frame shown agreed with the recording"
                                    : "the match parted from the recording",
                             warning.empty() ? "" : " (recorded elsewhere: it cannot be claimed to verify)")
              << std::endl;
    if (code != engine::App::kExitOk) return code;
    return agreed && warning.empty() ? 0 : 1;
}

} // namespace

int runReplay(const ReplayOptions& options) {
    std::string error;
    const auto file = engine::replay::File::load(options.file, error);
    if (!file) {
        std::cerr << "ragfight replay: " << error << "\n";
        return kUnreadable;
    }
    const engine::replay::Header& h = file->header;
    const std::string differs = MatchReplay::differences(h, options.contentDir);
    if (!differs.empty())
        std::cerr << "ragfight replay: " << options.file.string() << ": warning: " << differs
                  << "; it plays, but cannot be claimed to verify\n";
    if (!options.headless && engine::App::kFramesOutliveRun) {
        // The page calls a browser build's frames after main() returns: no run of its own to watch in.
        std::cerr << "ragfight replay: " << options.file.string()
                  << ": watching a replay from the command line needs the desktop build; add --headless to check it\n";
        return 2;
    }
    if (!options.headless) return watch(*file, options, differs.empty() ? "" : "warning: " + differs);
    MatchRunOptions run;
    run.contentDir = options.contentDir;
    run.loadContent = loadGameContent;
    const MatchResult result = MatchReplay::playBack(*file, run);
    if (result.unknownScene) {
        std::cerr << "ragfight replay: " << options.file.string() << ": its scene \"" << h.scene
                  << "\" is not in this game's content\n";
        return kUnreadable;
    }
    std::cout << result.toJsonLine() << std::endl;
    if (!result.ok) return 1;
    return result.verified ? 0 : 1;
}
