/*
 * Counts play time and rounds since the last interstitial and turns them into a refusal text,
 * empty when one may come.
 */
#include "engine/services/InterstitialPacing.h"

#include <algorithm>
#include <cmath>

namespace engine {

void InterstitialPacing::addPlayTime(double seconds, double frameCap) {
    if (!(seconds > 0)) return; // negative, zero or not a number: nothing played
    m_play += std::min(seconds, std::max(0.0, frameCap));
}

std::string InterstitialPacing::refusal() const {
    if (m_running) return "a round is running";
    if (m_rounds < m_settings.roundsBetween)
        return m_first ? "no round played yet" : "no round played since the last one";
    if (!m_first && m_play + 1e-9 < m_settings.gapSeconds) {
        // Rounded up, so a wait never reads as 0 s: with a gap of 180 and 100.4 played, 79.6
        // becomes "80 s to go" after "100 s of play ago".
        const int left = static_cast<int>(std::ceil(m_settings.gapSeconds - m_play - 1e-9));
        return "the last one was " + std::to_string(static_cast<int>(m_play)) + " s of play ago (" +
               std::to_string(left) + " s to go)";
    }
    return {};
}

void InterstitialPacing::shown() {
    m_first = false;
    m_play = 0;
    m_rounds = 0;
}

} // namespace engine
