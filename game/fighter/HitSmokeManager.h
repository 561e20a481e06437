#pragma once
// The puff (and hit sound) of a contact that hurts nobody. A placeholder: it counts the play
// calls and shows nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class HitSmokeManager : public engine::Component {
    ENGINE_COMPONENT(HitSmokeManager)
public:
    static inline engine::Ref<HitSmokeManager> Instance;

    int played = 0; ///< puffs asked for so far

    void playEffect(engine::Vec2 /*position*/) { ++played; }
};
