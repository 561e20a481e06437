#pragma once
// The ring shown at a hit point. A placeholder: it takes the play call and draws nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class HitCircleManager : public engine::Component {
    ENGINE_COMPONENT(HitCircleManager)
public:
    static inline engine::Ref<HitCircleManager> Instance;

    void playHit(engine::Vec2 /*position*/) {}
};
