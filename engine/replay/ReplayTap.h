#pragma once
// Where the frame loop, the input and the buttons meet a replay: a recorder listens here, and
// playback answers here instead of the player. With no tap installed (the default) every hook
// is one pointer test.
#include <cstdint>

namespace engine {

class GameObject;
enum class FramePhase;

class ReplayTap {
public:
    virtual ~ReplayTap() = default;
    /// The start of a frame: `now` is the clock's reading; the frame runs on what this returns.
    virtual double frameBegins(double now) { return now; }
    /// Whether a full-screen advert holds the game this frame (Time::held).
    virtual bool advertHolds(bool showing) { return showing; }
    /// A phase of the frame is over (presses of that phase are replayed here).
    virtual void phaseEnded(FramePhase) {}
    /// The frame is over, end-of-frame routines and systems included.
    virtual void frameEnded() {}
    /// Player axis `axis` (replay::axisIndex) was read as `value`; the game sees what this returns.
    virtual float axisRead(int /*axis*/, float value) { return value; }
    /// A button was pressed (its onClick is about to run).
    virtual void buttonPressed(const GameObject&) {}
};

/// The tap in use, or nullptr.
ReplayTap* replayTap();
/// Installs a tap (nullptr removes it). Main thread only; the tap must outlive its installation.
void setReplayTap(ReplayTap* tap);

} // namespace engine
