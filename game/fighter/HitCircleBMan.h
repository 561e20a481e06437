#pragma once
// The big ring where a fighter dies (the first step of its death). It shows a copy from its pool.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CreateObjectPooling;

class HitCircleBMan : public engine::Component {
    ENGINE_COMPONENT(HitCircleBMan)
public:
    static inline engine::Ref<HitCircleBMan> Instance;

    void reflect(engine::Fields& f) override;
    void awake() override;

    engine::Ref<CreateObjectPooling> ob;

    void play(engine::Vec3 pos);
};
