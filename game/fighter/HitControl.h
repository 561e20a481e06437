#pragma once
// On a particle effect copy: switches the copy off (back to its pool) once its particles have
// played out, and clears what is left when it is switched off.
#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
}

class HitControl : public engine::Component {
    ENGINE_COMPONENT(HitControl)
public:
    void reflect(engine::Fields& f) override;
    void onEnable() override;
    void update() override;
    void onDisable() override;

    engine::Ref<engine::ParticleSystem> pars;
};
