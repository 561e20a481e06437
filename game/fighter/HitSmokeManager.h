#pragma once
// The puff and hit sound of a clash (a blow that hurts nobody). Puffs closer than 1 unit to
// the last one are dropped, sound included, so a grinding contact does not spray smoke.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CreateObjectPooling;

class HitSmokeManager : public engine::Component {
    ENGINE_COMPONENT(HitSmokeManager)
public:
    static inline engine::Ref<HitSmokeManager> Instance;

    void reflect(engine::Fields& f) override;
    void start() override;

    engine::Ref<CreateObjectPooling> ob;
    engine::Vec3 posLate{0, 0, 0}; ///< where the last puff was shown

    void playEffect(engine::Vec3 pos);

private:
    bool m_hasLast = false; ///< a puff has been shown, so posLate means something
};
