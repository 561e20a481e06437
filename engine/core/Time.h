#pragma once
// Game time, read by everyone and written by the frame loop (and by slow motion, which
// sets timeScale and fixedDeltaTime). Game seconds are scaled by timeScale; real seconds are not.
#include <cstdint>

namespace engine {

struct Time {
    /// Scale of game time against real time; 0 freezes game time (no physics steps).
    static inline float timeScale = 1.f;
    /// Set by the frame loop for frames that start under a full-screen advert: game time stands
    /// still (deltaTime 0, no physics steps, game-time waits held) whatever timeScale says.
    /// timeScale keeps what the game last set and applies again once the advert has closed.
    static inline bool held = false;
    /// Game seconds this frame (capped real frame time × timeScale); fixedDeltaTime inside fixedUpdate.
    static inline float deltaTime = 0.f;
    /// Real seconds this frame.
    static inline float unscaledDeltaTime = 0.f;
    /// Length of one physics step in game seconds; read at every step, may be changed any time.
    static inline float fixedDeltaTime = 0.02f;
    /// Largest real frame time counted in one frame, so a slow frame cannot spiral.
    static inline float maximumDeltaTime = 1.f / 3.f;
    /// Game seconds at the start of this frame (the step's time inside fixedUpdate).
    static inline double time = 0.0;
    /// Game time reached by the physics steps.
    static inline double fixedTime = 0.0;
    /// Real seconds since start-up, read at the start of the frame.
    static inline double realtimeSinceStartup = 0.0;
    /// Real seconds at the start of the frame, counted the same way as time.
    static inline double unscaledTime = 0.0;
    /// Real seconds played: real time that passed outside full-screen adverts. Real-second waits
    /// and the game's own real-time rules count on it, so that whatever stood under an advert
    /// (a fight's locks and manoeuvres, a menu's timers) resumes where it stood when it closes.
    static inline double playRealtime = 0.0;
    /// Frames since start-up (the first frame is 1).
    static inline int64_t frameCount = 0;
    /// True while fixedUpdate and the physics step run.
    static inline bool inFixedStep = false;

    /// Back to start-up values (tests and a fresh engine).
    static void reset() {
        timeScale = 1.f;
        held = false;
        deltaTime = unscaledDeltaTime = 0.f;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 1.f / 3.f;
        time = fixedTime = realtimeSinceStartup = unscaledTime = playRealtime = 0.0;
        frameCount = 0;
        inFixedStep = false;
    }
};

} // namespace engine
