#pragma once
// The game's shared real-time wait, awaited by other timed routines:
//
//     co_await CoroutineUtil::WaitForRealSeconds(0.25f);
//
// It ignores the global time scale, so it runs normally while the game is paused or slowed.
#include "engine/core/Routine.h"

struct CoroutineUtil {
    /// Remembers the real time on its first step and finishes on the first frame (that one
    /// included) whose real time is at least that plus `time`; otherwise waits one more frame.
    static engine::Routine WaitForRealSeconds(float time);
};
