#pragma once
// The big hit burst shown where a fighter dies. So far only its play call.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class HitBMan : public engine::Component {
    ENGINE_COMPONENT(HitBMan)
public:
    static inline engine::Ref<HitBMan> Instance;

    void play(engine::Vec3 /*position*/) { ++played; }
    int played = 0; ///< bursts shown so far
};
