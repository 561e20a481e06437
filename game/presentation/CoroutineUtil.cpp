/*
 * Waits by checking the real clock once a frame; a zero or negative time finishes without waiting.
 */
#include "game/presentation/CoroutineUtil.h"

#include "engine/core/Time.h"

engine::Routine CoroutineUtil::WaitForRealSeconds(float time) {
    const double start = engine::Time::realtimeSinceStartup;
    while (engine::Time::realtimeSinceStartup < start + time)
        co_await engine::nextFrame();
}
