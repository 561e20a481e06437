#pragma once
// The big burst where a fighter dies (the second step of its death). It shows a copy from its pool.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CreateObjectPooling;

class HitBMan : public engine::Component {
    ENGINE_COMPONENT(HitBMan)
public:
    static inline engine::Ref<HitBMan> Instance;

    void reflect(engine::Fields& f) override;
    void awake() override;

    engine::Ref<CreateObjectPooling> ob;

    void play(engine::Vec3 pos);
};
