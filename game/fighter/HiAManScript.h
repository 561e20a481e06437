#pragma once
// The spark burst at every hurting blow. It shows a copy from its pool.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CreateObjectPooling;

class HiAManScript : public engine::Component {
    ENGINE_COMPONENT(HiAManScript)
public:
    static inline engine::Ref<HiAManScript> Instance;

    void reflect(engine::Fields& f) override;
    void awake() override;

    engine::Ref<CreateObjectPooling> ob;

    void play(engine::Vec3 pos);
};
