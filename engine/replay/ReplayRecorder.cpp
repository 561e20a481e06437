#include "engine/replay/ReplayRecorder.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/AdService.h"
#include "engine/ui/ScriptedPlay.h"

#include <cstring>

namespace engine {
namespace {

replay::ClockState clockNow(double lastReal, float stepLength) {
    replay::ClockState c;
    c.stepLength = stepLength;
    c.time = Time::time;
    c.fixedTime = Time::fixedTime;
    c.unscaledTime = Time::unscaledTime;
    c.realtimeSinceStartup = Time::realtimeSinceStartup;
    c.playRealtime = Time::playRealtime;
    c.lastReal = lastReal;
    c.firstStep = 1.0 / 60.0;
    c.timeScale = Time::timeScale;
    c.fixedDeltaTime = Time::fixedDeltaTime;
    c.maximumDeltaTime = Time::maximumDeltaTime;
    c.frameCount = Time::frameCount;
    c.held = Time::held;
    return c;
}

} // namespace

ReplayRecorder::ReplayRecorder(size_t reserveBytes) { m_stream.reserve(reserveBytes); }

ReplayRecorder::~ReplayRecorder() { uninstall(); }

void ReplayRecorder::install() {
    setReplayTap(this);
    m_installed = true;
}

void ReplayRecorder::uninstall() {
    if (m_installed && replayTap() == this) setReplayTap(nullptr);
    m_installed = false;
}

uint64_t ReplayRecorder::worldHash() {
    uint64_t h = replay::fnv1a64("world", 5);
    auto mix64 = [&h](const void* p) { h = replay::fnv1a64(p, 8, h); };
    mix64(&Time::time);
    mix64(&Time::fixedTime);
    mix64(&Time::playRealtime);
    if (Engine* e = Engine::currentOrNull())
        for (Scene* s : {&e->activeScene(), &e->persistentScene()})
            if (const PhysicsWorld* w = s->extension<PhysicsWorld>()) h = w->stateHash(h);
    return h;
}

void ReplayRecorder::begin(replay::Header header, const replay::ClockState& clock, const std::mt19937_64& random) {
    m_header = std::move(header);
    m_header.clock = clock;
    m_header.randomState = Random::stateWords(random, m_header.seed);
    m_stream.clear();
    m_paths.clear();
    m_writer.emplace(m_stream, clock);
    m_frames = 0;
    m_unsteadyReads = 0;
    m_hasFrame = false;
    m_hasDone = false;
    m_between.pressCount = m_between.adRequestCount = m_between.adAnswerCount = 0;
    m_full = false;
    m_recording = true;
}

void ReplayRecorder::beginBeforeFrame(const Engine& engine, replay::Header header) {
    header.loadsInFirstFrame = false;
    begin(std::move(header), clockNow(engine.lastRealTime(), engine.carriedStepLength()), Random::generator());
}

void ReplayRecorder::noteStartState(const Engine& engine) {
    m_frameStart = clockNow(engine.lastRealTime(), engine.carriedStepLength());
    m_randomAtFrameStart = Random::generator();
}

void ReplayRecorder::beginAfterLoad(replay::Header header) {
    header.loadsInFirstFrame = false;
    begin(std::move(header), m_frameStart, m_randomAtFrameStart);
}

void ReplayRecorder::beginInThisFrame(replay::Header header) {
    header.loadsInFirstFrame = true;
    begin(std::move(header), m_frameStart, m_randomAtFrameStart);
    // This frame is the first: its clock and advert hold were read before the scene changed.
    m_frame = replay::Frame{};
    m_frame.now = m_frameNow;
    m_frame.advertShowing = m_frameAdvert;
    std::fill(std::begin(m_axisRead), std::end(m_axisRead), false);
    m_hasFrame = true;
}

void ReplayRecorder::writeDone(bool last) {
    if (!m_hasDone) return;
    ++m_frames;
    m_done.hasCheckpoint = last || m_frames % m_header.checkpointEvery == 0;
    m_writer->frame(m_done, m_paths);
    m_hasDone = false;
}

double ReplayRecorder::frameBegins(double now) {
    // The clocks this frame starts from, should a recording begin inside it.
    if (Engine* e = Engine::currentOrNull()) m_frameStart = clockNow(e->lastRealTime(), e->carriedStepLength());
    m_frameNow = now;
    if (!m_recording) return now;
    if (m_full) return now;
    if (m_frames + 2 >= replay::kMaxFrames) { // as long as a replay may be: the rest goes unrecorded
        writeDone(true);
        m_writer->finish();
        m_full = true;
        return now;
    }
    // The axes carry over: an axis nobody reads this frame keeps its value.
    m_frame.pressCount = 0;
    m_frame.hasCheckpoint = false;
    m_frame.now = now;
    // Presses and adverts between frames (a test, a tool) belong to the start of this one.
    m_frame.adRequestCount = m_frame.adAnswerCount = 0;
    for (int i = 0; i < m_between.pressCount; ++i) m_frame.presses[m_frame.pressCount++] = m_between.presses[i];
    for (int i = 0; i < m_between.adRequestCount; ++i) m_frame.adRequests[m_frame.adRequestCount++] = m_between.adRequests[i];
    for (int i = 0; i < m_between.adAnswerCount; ++i) m_frame.adAnswers[m_frame.adAnswerCount++] = m_between.adAnswers[i];
    m_between.pressCount = m_between.adRequestCount = m_between.adAnswerCount = 0;
    std::fill(std::begin(m_axisRead), std::end(m_axisRead), false);
    m_hasFrame = true;
    return now;
}

void ReplayRecorder::phaseEnded(FramePhase phase) {
    // Only a frame that changes scene can begin a recording, and playback has nothing before
    // that change: the generator as it stands right before it is where the replay starts.
    if (phase != FramePhase::Input) return;
    if (Engine* e = Engine::currentOrNull(); e && e->scenes().hasPendingLoad())
        m_randomAtFrameStart = Random::generator();
}

bool ReplayRecorder::advertHolds(bool showing) {
    m_frameAdvert = showing;
    if (m_recording && m_hasFrame) m_frame.advertShowing = showing;
    return showing;
}

void ReplayRecorder::frameEnded() {
    if (!m_recording || !m_hasFrame) return;
    const uint64_t h = worldHash();
    m_frame.hashByte = static_cast<uint8_t>(h);
    m_frame.checkpoint = h;
    // The frame before is written now; this one when the next ends, or as the last when the
    // recording ends first (inside the next frame, that one is left out).
    writeDone(false);
    m_done = m_frame;
    m_hasDone = true;
    m_hasFrame = false;
}

float ReplayRecorder::axisRead(int axis, float value) {
    if (!m_recording || !m_hasFrame || axis < 0 || axis >= replay::kAxes) return value;
    if (!m_axisRead[axis]) {
        m_axisRead[axis] = true;
        m_frame.axes[axis] = value;
    } else if (replay::bitCast<uint32_t>(m_frame.axes[axis]) != replay::bitCast<uint32_t>(value)) {
        ++m_unsteadyReads;
    }
    return value;
}

replay::Frame* ReplayRecorder::eventFrame() {
    if (!m_recording || m_full) return nullptr;
    const Engine* e = Engine::currentOrNull();
    const bool between = !e || e->phase() == FramePhase::Idle || !m_hasFrame;
    return between ? &m_between : &m_frame;
}

uint32_t ReplayRecorder::nameIndex(std::string name) {
    uint32_t index = 0;
    while (index < m_paths.size() && m_paths[index] != name) ++index;
    if (index == m_paths.size() && m_paths.size() < replay::kMaxPaths) m_paths.push_back(std::move(name));
    return index;
}

void ReplayRecorder::buttonPressed(const GameObject& button) {
    replay::Frame* f = eventFrame();
    if (!f || f->pressCount >= static_cast<int>(replay::kMaxEventsPerFrame)) return;
    // An advert's own buttons (its close button) are the advert's answer, recorded as such.
    if (adService().isShowingFullScreen()) return;
    const uint32_t index = nameIndex(scripted::pathOf(button));
    if (index >= m_paths.size()) return;
    const Engine* e = Engine::currentOrNull();
    const FramePhase phase = f == &m_between || !e ? FramePhase::Idle : e->phase();
    f->presses[f->pressCount++] = {static_cast<uint8_t>(phase), index};
}

void ReplayRecorder::adRequested(uint8_t kind, bool filled, uint8_t draws, bool answeredInside, bool completed,
                                 const std::string& advertiser) {
    replay::Frame* f = eventFrame();
    if (!f || f->adRequestCount >= replay::Frame::kMaxAds) return;
    f->adRequests[f->adRequestCount++] = {kind, filled, draws, answeredInside, completed,
                                          answeredInside ? nameIndex(advertiser) : 0};
}

void ReplayRecorder::adAnswered(uint32_t request, bool completed, const std::string& advertiser) {
    replay::Frame* f = eventFrame();
    if (!f || f->adAnswerCount >= replay::Frame::kMaxAds) return;
    const Engine* e = Engine::currentOrNull();
    const FramePhase phase = f == &m_between || !e ? FramePhase::Idle : e->phase();
    f->adAnswers[f->adAnswerCount++] = {static_cast<uint8_t>(phase), request, completed, nameIndex(advertiser)};
}

std::optional<replay::File> ReplayRecorder::finish() {
    if (!m_recording) return std::nullopt;
    // A frame still running (the recording ends with a scene change) is left out: the last
    // frame of the replay is the last one that ran to its end.
    m_hasFrame = false;
    if (!m_full) writeDone(true);
    m_writer->finish();
    m_recording = false;
    if (m_frames == 0) return std::nullopt;
    replay::File file;
    file.header = m_header;
    file.header.frames = m_frames;
    file.stream = m_stream;
    file.paths = m_paths;
    return file;
}

std::optional<replay::File> ReplayRecorder::snapshot() {
    if (!m_recording || m_full) return finish();
    // The frames so far as a replay of their own: the last one done carries a checkpoint in a
    // copy of the stream, and the recording goes on as if nothing had been taken.
    replay::File file;
    replay::StreamWriter tail(*m_writer, file.stream);
    file.stream = m_stream;
    file.header = m_header;
    file.header.frames = m_frames;
    if (m_hasDone) {
        replay::Frame last = m_done;
        last.hasCheckpoint = true;
        tail.frame(last, m_paths);
        ++file.header.frames;
    }
    tail.finish();
    if (file.header.frames == 0) return std::nullopt;
    file.paths = m_paths;
    return file;
}

} // namespace engine
