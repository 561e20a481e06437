#pragma once
// The ring at every hurting blow, drawn over the sparks. It shows a copy from its pool.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CreateObjectPooling;

class HitCircleManager : public engine::Component {
    ENGINE_COMPONENT(HitCircleManager)
public:
    static inline engine::Ref<HitCircleManager> Instance;

    void reflect(engine::Fields& f) override;
    void start() override;

    engine::Ref<CreateObjectPooling> ob;

    void playHit(engine::Vec3 pos);
};
