#pragma once
// Sources of real time. A window uses SystemClock; headless runs and tests use VirtualClock,
// where every frame advances real time by a fixed frame length.
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    /// Called once at the start of every frame before now() is read.
    virtual void beginFrame() {}
    /// Real seconds since the clock started (paused time excluded).
    virtual double now() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    double now() const override;
    /// Stops counting (the window lost focus); resume() continues from the same reading.
    void pause();
    void resume();
    bool paused() const { return m_paused; }

private:
    using Steady = std::chrono::steady_clock;
    Steady::time_point m_start;
    Steady::time_point m_pausedAt;
    int64_t m_pausedMicros = 0;
    bool m_paused = false;
};

class VirtualClock final : public Clock {
public:
    /// 1/60 s a frame by default: the game runs at 60 frames a second (engine/platform/FrameRate.h).
    explicit VirtualClock(double frameLength = 1.0 / 60.0) : m_frame(frameLength) {}
    void beginFrame() override { m_now += m_frame; }
    double now() const override { return m_now; }
    void setFrameLength(double s) { m_frame = s; }
    double frameLength() const { return m_frame; }
    /// Moves real time on without a frame (tests of long real-time gaps).
    void advance(double s) { m_now += s; }

private:
    double m_now = 0;
    double m_frame;
};

} // namespace engine
