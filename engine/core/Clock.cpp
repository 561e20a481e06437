/*
 * Real time is the span since construction minus paused time: paused at reading 10 for 3 s, it
 * reads 10 throughout and goes on from there.
 */
#include "engine/core/Clock.h"

namespace engine {

SystemClock::SystemClock() : m_start(Steady::now()) {}

double SystemClock::now() const {
    auto t = m_paused ? m_pausedAt : Steady::now();
    return std::chrono::duration<double>(t - m_start).count() - m_pausedTotal;
}

void SystemClock::pause() {
    if (m_paused) return;
    m_paused = true;
    m_pausedAt = Steady::now();
}

void SystemClock::resume() {
    if (!m_paused) return;
    m_paused = false;
    m_pausedTotal += std::chrono::duration<double>(Steady::now() - m_pausedAt).count();
}

} // namespace engine
