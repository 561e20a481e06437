#pragma once
// A spinning saw-blade hazard: plays its sound when something touches it. It hurts through the
// "SPIKES" tag of its collider, like every hazard.
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

class SawBladeScript : public engine::Component {
    ENGINE_COMPONENT(SawBladeScript)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;

    engine::Ref<engine::AudioSource> ads; ///< the blade's sound
};
