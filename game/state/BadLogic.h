#pragma once
// Flags of the running match and the tuning numbers the fighters read. Lives for the whole run.

struct BadLogic {
    static inline bool win = false;
    static inline bool lose = false;
    static inline bool pause = false;
    /// The round ran out of time: the result was decided on health (win and lose as decided;
    /// neither set is a draw).
    static inline bool timeUp = false;
    static inline bool ready = false;
    static inline float ranger = 0.8f;          ///< multiplier on every hit push
    static inline float rangerMoveScript = 6.f; ///< multiplier on the movement add-force operations
    static inline bool boosterStengh = false;   ///< strength booster: damage to enemies doubled
    static inline bool useHealth = false;       ///< health booster used this match
    static inline float powerOfStick = 2000.f;  ///< power given to every held weapon
    static inline bool isVibration = false;
    static inline float speedVelocity = 0.f; ///< steering build-up per frame (0 means 0.1)

    static void resetForTests() {
        win = lose = pause = ready = timeUp = false;
        ranger = 0.8f;
        rangerMoveScript = 6.f;
        boosterStengh = useHealth = false;
        powerOfStick = 2000.f;
        isVibration = false;
        speedVelocity = 0.f;
    }
};
