#pragma once
// Records a match as a replay (engine/replay/ReplayFile.h) while it is played: installed as the
// replay tap, it notes each frame's clock reading, the player axes as the game read them, the
// buttons pressed and the advert hold, and hashes the world after every frame.
//
// The frame stream is written into a buffer reserved up front, so a recorded frame allocates
// nothing (a button press, which names its path, is the exception). Main thread only.
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayTap.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {

class Engine;

class ReplayRecorder final : public ReplayTap {
public:
    /// Reserves `reserveBytes` for the frame stream (1 MiB holds hours of play).
    explicit ReplayRecorder(size_t reserveBytes = size_t{1} << 20);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// Makes this the replay tap (and removes it again).
    void install();
    void uninstall();

    /// Begins a recording outside a frame, from the state now: for a scene about to be loaded
    /// at once (Engine::loadSceneNow), before its first frame. `header` gives the build, content,
    /// scene, seed and play settings; the recorder fills in the rest.
    void beginBeforeFrame(const Engine& engine, replay::Header header);
    /// Begins a recording inside the frame running now, from the state that frame started with:
    /// for a scene the game moved to in this frame's scene change (asked for before the frame
    /// began). Needs the tap installed since the frame began.
    void beginInThisFrame(replay::Header header);
    /// Notes the state now as where a recording begun by beginAfterLoad starts: for a scene
    /// loaded at once outside a frame, call it right before the load.
    void noteStartState(const Engine& engine);
    void beginAfterLoad(replay::Header header);
    bool recording() const { return m_recording; }
    /// Frames recorded so far.
    uint64_t frames() const { return m_frames + (m_hasDone ? 1 : 0) + (m_hasFrame ? 1 : 0); }
    /// Bytes of frame stream so far.
    size_t streamBytes() const { return m_stream.size(); }
    /// Reads of one axis in one frame that disagreed (the later ones replay as the first).
    int unsteadyReads() const { return m_unsteadyReads; }
    /// Ends the recording with a full hash of the world as it is; none when nothing was recorded.
    std::optional<replay::File> finish();
    /// The recording so far as a replay of its own, the recording going on (a bug report after
    /// a failure); none when no frame has ended yet.
    std::optional<replay::File> snapshot();

    double frameBegins(double now) override;
    bool advertHolds(bool showing) override;
    void phaseEnded(FramePhase phase) override;
    void frameEnded() override;
    float axisRead(int axis, float value) override;
    void buttonPressed(const GameObject& button) override;

    /// Adverts (from ReplayAdService): a full-screen request and its readiness, the raw draws
    /// the service took from the game's generator, its answer when it came inside the request;
    /// and an answer that came later (`request` numbers the requests from 0).
    void adRequested(uint8_t kind, bool filled, uint8_t draws, bool answeredInside, bool completed,
                     const std::string& advertiser);
    void adAnswered(uint32_t request, bool completed, const std::string& advertiser);

    /// The hash of the world the recorder keeps: every body of the live scenes' physics
    /// worlds and the game clocks.
    static uint64_t worldHash();

private:
    void begin(replay::Header header, const replay::ClockState& clock, const std::mt19937_64& random);
    void writeDone(bool last);

    std::vector<uint8_t> m_stream;
    std::optional<replay::StreamWriter> m_writer;
    replay::Header m_header;
    std::vector<std::string> m_paths;
    replay::Frame m_frame; ///< the frame running now
    bool m_hasFrame = false;
    replay::Frame m_done; ///< the last frame that ran to its end, not written yet
    bool m_hasDone = false;
    bool m_recording = false;
    bool m_full = false; ///< as many frames as a replay may hold: the rest goes unrecorded
    bool m_installed = false;
    bool m_axisRead[replay::kAxes] = {};
    /// Presses and advert events made between two frames, given to the next frame's start.
    replay::Frame m_between;
    /// The frame events go into now: the running one, or the next one's start between frames.
    replay::Frame* eventFrame();
    uint32_t nameIndex(std::string name);
    uint64_t m_frames = 0;
    int m_unsteadyReads = 0;
    // What the frame running now started from.
    replay::ClockState m_frameStart;
    std::mt19937_64 m_randomAtFrameStart;
    double m_frameNow = 0;
    bool m_frameAdvert = false;
};

} // namespace engine
