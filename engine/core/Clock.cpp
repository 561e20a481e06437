#include "engine/core/Clock.h"

namespace engine {
namespace {
using Micros = std::chrono::microseconds;
} // namespace

SystemClock::SystemClock() : m_start(Steady::now()) {}

double SystemClock::now() const {
    // Whole microseconds: a replay keeps a window's frame steps as small whole numbers.
    auto t = m_paused ? m_pausedAt : Steady::now();
    const int64_t us = std::chrono::duration_cast<Micros>(t - m_start).count() - m_pausedMicros;
    return static_cast<double>(us) / 1e6;
}

void SystemClock::pause() {
    if (m_paused) return;
    m_paused = true;
    m_pausedAt = Steady::now();
}

void SystemClock::resume() {
    if (!m_paused) return;
    m_paused = false;
    m_pausedMicros += std::chrono::duration_cast<Micros>(Steady::now() - m_pausedAt).count();
}

} // namespace engine
