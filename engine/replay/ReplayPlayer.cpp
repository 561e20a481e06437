/*
 * Feeds a recorded frame stream back into the engine through the replay tap's hooks. begin()
 * restores the generator and clocks and installs the tap; after that frameBegins() reads the next
 * record into m_frame, phaseEnded() delivers the advert answers and presses of that phase, and
 * frameEnded() compares world hashes. m_inFrame tells whether m_frame belongs to the running
 * frame; while it is false the hooks leave the live values alone. A mismatch is noted and playback
 * carries on.
 */
#include "engine/replay/ReplayPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/replay/ReplayAdService.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScriptedPlay.h"

#include <fmt/format.h>

namespace engine {

// Only a reference to `file` is kept, so it must outlive the player. m_paths is declared before
// m_reader because the reader is handed it on construction.
ReplayPlayer::ReplayPlayer(const replay::File& file)
    : m_file(file), m_reader(file.stream.data(), file.stream.size(), file.header.clock, m_paths) {}

ReplayPlayer::~ReplayPlayer() { end(); }

bool ReplayPlayer::begin(Engine& engine, std::string& error) {
    const replay::Header& h = m_file.header;
    // Done first, so that a failure returns before a clock is changed or the tap installed.
    if (!Random::restore(h.seed, h.randomState)) {
        error = fmt::format("its random generator state was written by another build ({})", h.platform);
        return false;
    }
    const replay::ClockState& c = h.clock;
    Time::time = c.time;
    Time::fixedTime = c.fixedTime;
    Time::unscaledTime = c.unscaledTime;
    Time::realtimeSinceStartup = c.realtimeSinceStartup;
    Time::playRealtime = c.playRealtime;
    Time::timeScale = c.timeScale;
    Time::fixedDeltaTime = c.fixedDeltaTime;
    Time::maximumDeltaTime = c.maximumDeltaTime;
    Time::frameCount = c.frameCount;
    Time::held = c.held;
    engine.setLastRealTime(c.lastReal);
    engine.setCarriedStepLength(c.stepLength);
    setReplayTap(this);
    m_installed = true;
    return true;
}

void ReplayPlayer::end() {
    // Another tap may have been installed since; that one is left in place.
    if (m_installed && replayTap() == this) setReplayTap(nullptr);
    m_installed = false;
}

void ReplayPlayer::part(std::string why) {
    // Only the first parting is kept, since later differences may just follow from it.
    if (m_partedAt) return;
    m_partedAt = m_played;
    m_partedBecause = std::move(why);
}

double ReplayPlayer::frameBegins(double now) {
    m_inFrame = false;
    if (finished() || !m_reader.next(m_frame)) return now; // past the end: the clock as it is
    m_inFrame = true;
    ++m_played;
    // Requests pile up across frames, so adRequest() can look one up by its number in the whole
    // replay.
    for (int i = 0; i < m_frame.adRequestCount; ++i) m_adRequests.push_back(m_frame.adRequests[i]);
    phaseEnded(FramePhase::Idle); // presses made before the frame began
    return m_frame.now;
}

bool ReplayPlayer::advertHolds(bool showing) { return m_inFrame ? m_frame.advertShowing : showing; }

const replay::Frame::AdRequest* ReplayPlayer::adRequest(uint32_t index) const {
    return index < m_adRequests.size() ? &m_adRequests[index] : nullptr;
}

void ReplayPlayer::phaseEnded(FramePhase phase) {
    if (!m_inFrame) return;
    for (int i = 0; i < m_frame.adAnswerCount; ++i) {
        const replay::Frame::AdAnswer& a = m_frame.adAnswers[i];
        if (a.phase != static_cast<uint8_t>(phase)) continue;
        if (m_adverts) m_adverts->answer(a.request, a.completed, m_paths[a.advertiser]);
        else part("an advert answer came with no advert service to give it to");
    }
    for (int i = 0; i < m_frame.pressCount; ++i) {
        const replay::Frame::Press& p = m_frame.presses[i];
        if (p.phase != static_cast<uint8_t>(phase)) continue;
        const std::string& path = m_paths[p.path];
        GameObject* go = scripted::findObject(path);
        Button* button = go ? go->getComponent<Button>() : nullptr;
        if (!button) {
            part(fmt::format("no button at {} to press", path));
            continue;
        }
        // A button that cannot be pressed is noted as a parting, yet the press still goes through.
        if (!button->isActiveAndEnabled() || !button->isInteractable())
            part(fmt::format("the button at {} cannot be pressed now", path));
        button->press();
    }
}

void ReplayPlayer::frameEnded() {
    if (!m_inFrame) return;
    const uint64_t h = ReplayRecorder::worldHash();
    // The low byte is compared after each recorded frame, the full 64-bit hash only at
    // checkpoints.
    if (static_cast<uint8_t>(h) != m_frame.hashByte) part("the world differs from the recording's");
    if (m_frame.hasCheckpoint) {
        if (h == m_frame.checkpoint) ++m_checkpointsMatched;
        else part("the world differs from the recording's");
    }
}

float ReplayPlayer::axisRead(int axis, float value) {
    if (!m_inFrame || axis < 0 || axis >= replay::kAxes) return value;
    return m_frame.axes[axis];
}

} // namespace engine
