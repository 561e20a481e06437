#pragma once
// The controls of a replay being watched in a window: pause, five speeds (0.25x to 4x), one
// frame at a time, and seeking, with a scrub bar along the bottom of the screen. A replay can
// only run forwards, frame by frame as it was recorded, so a seek behind the frame shown asks
// for the match to be played again from its start (restartWanted) and runs on fast to the frame
// asked for; a seek ahead runs on fast at once.
//
// Keys: Space pauses and plays on, Right (or '.') steps one frame and holds, Up/Down (or '+'/'-')
// and 1-5 choose the speed, Left and Page Up seek 5 s back, Page Down 5 s on, Home to the start,
// End to the last frame, Escape closes. A press on the scrub bar takes its knob: the knob follows
// the pointer and the seek is made where it is let go.
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class ReplayViewer {
public:
    static constexpr std::array<float, 5> kSpeeds{0.25f, 0.5f, 1.f, 2.f, 4.f};
    /// Frames run in one turn at most while seeking (the picture follows along).
    static constexpr int kSeekFramesPerTurn = 240;
    /// Frames in a second of the replay (its fixed frame rate).
    static constexpr int kFramesPerSecond = 60;

    explicit ReplayViewer(uint64_t totalFrames) : m_total(totalFrames) {}

    uint64_t totalFrames() const { return m_total; }
    bool paused() const { return m_paused; }
    float speed() const { return kSpeeds[static_cast<size_t>(m_speed)]; }
    int speedIndex() const { return m_speed; }
    std::optional<uint64_t> seekTarget() const { return m_target; }

    void setPaused(bool paused) { m_paused = paused; }
    void togglePause() { m_paused = !m_paused; }
    /// Speed by its place in kSpeeds (clamped).
    void setSpeedIndex(int index);
    /// One frame on, then held.
    void step();
    /// Shows frame `frame` (0: before the first; clamped to the replay's length).
    void seekTo(uint64_t frame);
    /// Seeks `frames` on (negative: back) from `played`.
    void seekBy(uint64_t played, int64_t frames);

    /// The frames to run this turn, with `played` frames shown so far. A seek behind them
    /// sets restartWanted() and runs none.
    int framesThisTurn(uint64_t played);
    /// The match must be played again from its start to reach the seek target.
    bool restartWanted() const { return m_restart; }
    /// The match starts again from its first frame (the seek target stays).
    void restarted() { m_restart = false; m_credit = 0; }
    /// Escape was pressed: the viewer closes.
    bool closeWanted() const { return m_close; }

    /// Takes this frame's keys and pointer presses (the scrub bar) for a screen of `width` x
    /// `height` pixels, with `played` frames shown so far.
    void takeInput(const engine::Input& input, uint64_t played, int width, int height);

    /// The scrub bar's rectangle on a screen of this size, in screen pixels (y down).
    static engine::Rect barRect(int width, int height);
    /// While the knob is held: the frame it would seek to if let go now.
    std::optional<uint64_t> knobHeldAt() const { return m_knobId ? std::optional(m_knobFrame) : std::nullopt; }
    /// The frame a press at screen x `x` on the bar asks for.
    uint64_t frameAt(float x, int width, int height) const;

    /// The bar, the position and the speed line (and `note`, a warning or where the replay
    /// parted from its recording) into `list`.
    void draw(engine::DrawList& list, int width, int height, uint64_t played, const std::string& note);
    /// The status line drawn above the bar: "0.5x  12.3 s / 41.0 s  frame 740 / 2460  PAUSED".
    std::string statusLine(uint64_t played) const;

private:
    const engine::TextRaster* label(const std::string& text, int pixelSize);

    uint64_t m_total;
    bool m_paused = false;
    int m_speed = 2;
    double m_credit = 0;
    bool m_stepOne = false;
    std::optional<uint64_t> m_target;
    bool m_restart = false;
    bool m_close = false;
    std::optional<int> m_knobId; ///< the pointer holding the knob
    uint64_t m_knobFrame = 0;
    std::string m_labelText;
    int m_labelSize = 0;
    engine::TextRaster m_label;
    bool m_labelMade = false;
};
