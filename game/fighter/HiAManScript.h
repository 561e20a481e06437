#pragma once
// The small spark burst at a hit point. A placeholder: it takes the play call and draws nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class HiAManScript : public engine::Component {
    ENGINE_COMPONENT(HiAManScript)
public:
    static inline engine::Ref<HiAManScript> Instance;

    void play(engine::Vec2 /*position*/) {}
};
