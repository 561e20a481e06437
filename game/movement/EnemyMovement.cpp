#include "game/movement/EnemyMovement.h"

#include <cmath>

using engine::Vec2;

void EnemyMovement::reflect(engine::Fields& f) {
    f("transPlayer", transPlayer);
    f("rangeAttack", rangeAttack);
    f("distance", distance);
    f("direction", direction);
    f("pointCenter", pointCenter);
    f("inRanger", inRanger);
    f("switchDirec", switchDirec);
    f("moveBackward", moveBackward);
    f("move90", move90);
    f("modeBoxer", modeBoxer);
    f("callStart", callStart);
    f("blockSwitch", blockSwitch);
}

void EnemyMovement::start() { setUp(); }

void EnemyMovement::setUp() {
    if (callStart) return;
    callStart = true;
}

void EnemyMovement::update() {}

Vec2 EnemyMovement::evasiveInput(Vec2 d, bool backward, bool mirrored) {
    if (backward) d = -d;
    if (mirrored) {
        // The smaller component flips; equal magnitudes flip y.
        if (std::fabs(d.x) < std::fabs(d.y))
            d.x = -d.x;
        else
            d.y = -d.y;
    }
    return d;
}

void EnemyMovement::switchDirection() {
    if (blockSwitch || switchDirec) return;
    switchDirec = true;
    startRoutine(delay_swithDirection());
}

engine::Routine EnemyMovement::delay_swithDirection() {
    blockSwitch = true;
    moveBackward = true;
    move90 = false;
    co_await engine::waitRealSeconds(0.5f);
    moveBackward = false;
    move90 = true;
    co_await engine::waitRealSeconds(1.f);
    moveBackward = false;
    move90 = false;
    switchDirec = false;
    co_await engine::waitRealSeconds(4.f);
    blockSwitch = false;
}
