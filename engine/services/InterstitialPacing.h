#pragma once
// How often interstitials may come: the house adverts ask this before they call one ready.
//
// An interstitial is ready only when
//   - no round of play is running (the game says when a countdown or a fight runs),
//   - at least `roundsBetween` rounds have begun since the last one (since start-up for the first),
//   - at least `gapSeconds` seconds of play have passed since the last one closed (none needed
//     for the first).
// Play time is real time with nothing covering the screen, each frame counted up to a cap, so a
// run that was suspended for an hour has not "played" for an hour.
#include <string>

namespace engine {

struct InterstitialPacingSettings {
    /// Seconds of play between the close of one interstitial and the next.
    float gapSeconds = 180.f;
    /// Rounds of play (a match, a level) that must begin between two interstitials.
    int roundsBetween = 1;
};

class InterstitialPacing {
public:
    InterstitialPacing() = default;
    explicit InterstitialPacing(InterstitialPacingSettings settings) : m_settings(settings) {}

    const InterstitialPacingSettings& settings() const { return m_settings; }
    void setSettings(InterstitialPacingSettings settings) { m_settings = settings; }

    /// Real seconds of play (nothing full-screen up); each call is one frame, counted up to
    /// `frameCap` seconds.
    void addPlayTime(double seconds, double frameCap = 1.0 / 3.0);
    /// A round of play has begun (its countdown ended and the fight runs).
    void roundBegan() { ++m_rounds; }
    /// Whether a round is running now (a countdown or a fight): no interstitial over it.
    void setRoundRunning(bool running) { m_running = running; }
    bool roundRunning() const { return m_running; }

    /// Why an interstitial may not come now, or "" when it may.
    std::string refusal() const;
    bool allowed() const { return refusal().empty(); }
    /// An interstitial was shown: the count of play and rounds starts again.
    void shown();

    double playSinceLast() const { return m_play; }
    int roundsSinceLast() const { return m_rounds; }

private:
    InterstitialPacingSettings m_settings;
    double m_play = 0;
    int m_rounds = 0;
    bool m_first = true;
    bool m_running = false;
};

} // namespace engine
