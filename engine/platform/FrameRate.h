#pragma once
// The game's frame rate: 60 frames a second, always.
//
// Many per-frame rules of the game (glides of a few per cent a frame, zoom steps, camera slides)
// are written for 60 frames a second, so the rate is fixed rather than left to the display:
//   - headless runs and tests use the virtual clock, which advances 1/60 s every frame;
//   - in a window on a 60 Hz display the renderer waits for vsync, which holds 60;
//   - on any other display (120 Hz, 144 Hz, unknown) vsync is off and a frame limiter holds 60.
// The limiter also runs under vsync, as a ceiling for drivers that do not honour it.
#include <functional>

namespace engine {

/// Frames per second of the game.
inline constexpr double kFramesPerSecond = 60.0;
inline constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;

struct FramePacing {
    bool vsync = false;
};

/// How a window on a display refreshing `refreshHz` times a second (0: unknown) holds 60.
FramePacing pacingFor(int refreshHz);

/// Holds frames to one per `period` of the clock: wait() sleeps until the next frame is due.
/// Frames that run late do not make the next ones rush: after a stall of more than one period
/// the schedule starts again from now.
class FrameLimiter {
public:
    using Now = std::function<double()>;       ///< seconds on a steady clock
    using Sleep = std::function<void(double)>; ///< sleeps about this many seconds

    FrameLimiter(Now now, Sleep sleep, double period = kFrameSeconds);
    /// Call once after each frame; returns when the next frame may start.
    void wait();
    void setPeriod(double period) { m_period = period; }
    double period() const { return m_period; }

private:
    Now m_now;
    Sleep m_sleep;
    double m_period;
    double m_next = -1;
};

} // namespace engine
