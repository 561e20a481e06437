#include "engine/platform/FrameRate.h"

namespace engine {

FramePacing pacingFor(int refreshHz) {
    // 59.94 Hz displays report 59 or 60.
    return FramePacing{refreshHz >= 59 && refreshHz <= 61};
}

FrameLimiter::FrameLimiter(Now now, Sleep sleep, double period)
    : m_now(std::move(now)), m_sleep(std::move(sleep)), m_period(period) {}

void FrameLimiter::wait() {
    double now = m_now();
    if (m_next < 0) {
        m_next = now + m_period;
    } else {
        m_next += m_period;
        if (now > m_next) m_next = now; // late: no catching up with a burst of short frames
    }
    // Sleeps may end early; wait out what is left.
    for (int i = 0; i < 8 && now < m_next; ++i) {
        m_sleep(m_next - now);
        now = m_now();
    }
}

} // namespace engine
