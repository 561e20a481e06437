#pragma once
// The small spark burst at a hit point. So far only its play call; the effect pool comes with
// the hit feedback effects.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class HiAManScript : public engine::Component {
    ENGINE_COMPONENT(HiAManScript)
public:
    static inline engine::Ref<HiAManScript> Instance;

    void play(engine::Vec2 /*position*/) {}
};
