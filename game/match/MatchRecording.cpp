/*
 * Drives one replay recorder through the life of the game and hands each finished match to the
 * replay shelf. sceneLoaded closes the running recording and may open the next; finish closes the
 * last one. A bug report takes a copy of the match so far instead.
 */
#include "game/match/MatchRecording.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/replay/ReplayAdService.h"
#include "game/match/GUIManager.h"
#include "game/match/MatchReplay.h"
#include "game/match/ReplayShelf.h"
#include "game/state/BadLogic.h"

#include <csignal>
#include <ctime>

namespace {

// Not owned: the newest MatchRecording sets it and its destructor clears it. The abort handler,
// which can be given no argument of its own, finds the recording here.
MatchRecording* g_current = nullptr;

#ifndef NDEBUG
// A failed assertion aborts: the match so far is written first, then the abort goes on.
extern "C" void onAbort(int signal) {
    // The default handling goes back first, so that the raise below ends the process instead of
    // entering this handler again.
    std::signal(signal, SIG_DFL);
    if (MatchRecording* r = g_current) r->writeBugReport("the game stopped on a failed assertion");
    std::raise(signal);
}
#endif

std::string resultNow() {
    if (BadLogic::win) return "won";
    if (BadLogic::lose) return "lost";
    if (BadLogic::timeUp) return "draw";
    return "left";
}

} // namespace

MatchRecording::MatchRecording(std::filesystem::path contentDir) : m_contentDir(std::move(contentDir)) {
    g_current = this;
    m_recorder.install();
#ifndef NDEBUG
    std::signal(SIGABRT, onAbort);
#endif
}

void MatchRecording::recordAdverts() {
    // The installed service moves into the wrapper, so this has to come after the real one is set.
    engine::setAdService(std::make_unique<engine::ReplayAdService>(engine::takeAdService(), m_recorder));
}

MatchRecording::~MatchRecording() {
    // The running match is kept while the recorder is still installed.
    finish();
    m_recorder.uninstall();
    // The advert service in front of the real one refers to this recorder: the real one goes back.
    auto service = engine::takeAdService();
    // If recordAdverts was not called, the cast fails and the service goes back as it was taken.
    if (auto* adverts = dynamic_cast<engine::ReplayAdService*>(service.get())) engine::setAdService(adverts->releaseInner());
    else engine::setAdService(std::move(service));
#ifndef NDEBUG
    std::signal(SIGABRT, SIG_DFL);
#endif
    if (g_current == this) g_current = nullptr;
}

MatchRecording* MatchRecording::current() { return g_current; }

void MatchRecording::beforeFirstScene(engine::Engine& engine) { m_recorder.noteStartState(engine); }

void MatchRecording::keep(const std::string& result) {
    // The recording ends here even when there is no shelf to put it on.
    const auto replay = m_recorder.finish();
    if (!replay) return;
    auto shelf = ReplayShelf::ofDataFolder();
    if (!shelf) return;
    std::string error;
    if (auto path = shelf->add(*replay, result, std::time(nullptr), error)) m_lastKept = *path;
    else engine::log::warn("The replay of the match was not kept: {}", error);
}

void MatchRecording::sceneLoaded(engine::Engine& engine) {
    // The match of the scene left is over, however it went.
    if (m_recorder.recording()) keep(resultNow());
    if (!ReplayShelf::ofDataFolder() || !engine.findObjectOfType<GUIManager>()) return;
    const std::string scene = engine.activeScene().name();
    engine::replay::Header header = MatchReplay::headerFor(scene, engine::Random::currentSeed(), m_contentDir);
    // A load outside a frame starts the recording before the next frame; one made during a frame
    // has to start within it.
    if (engine.phase() == engine::FramePhase::Idle) m_recorder.beginAfterLoad(std::move(header));
    else m_recorder.beginInThisFrame(std::move(header));
}

void MatchRecording::finish() {
    if (m_recorder.recording()) keep(resultNow());
}

std::optional<std::filesystem::path> MatchRecording::writeBugReport(const std::string& why) {
    // A snapshot, not finish: the recording goes on after the report.
    const auto replay = m_recorder.snapshot();
    auto shelf = ReplayShelf::ofDataFolder();
    if (!replay || !shelf) return std::nullopt;
    std::string error;
    auto path = shelf->add(*replay, "bug", std::time(nullptr), error);
    if (path) engine::log::error("{}: the replay of the match so far is in {}", why, path->string());
    else engine::log::error("{}: the replay of the match so far could not be written: {}", why, error);
    return path;
}
