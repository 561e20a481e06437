#pragma once
// The big circle burst shown where a fighter dies. A placeholder: it counts the play calls a
// death makes and draws nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class HitCircleBMan : public engine::Component {
    ENGINE_COMPONENT(HitCircleBMan)
public:
    static inline engine::Ref<HitCircleBMan> Instance;

    void play(engine::Vec3 /*position*/) { ++played; }
    int played = 0; ///< bursts shown so far
};
