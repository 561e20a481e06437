#pragma once
// The multi-target camera. So far only what the fighters' health calls.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class CameraScript : public engine::Component {
    ENGINE_COMPONENT(CameraScript)
public:
    static inline engine::Ref<CameraScript> Instance;

    engine::Ref<engine::Transform> player; ///< the player's centre point

    /// Stops following the target whose game object has this instance id.
    void _RemoveTarger(int /*instanceId*/) {}
    /// The camera glides to its next position instead of jumping.
    void slowCam() {}
};
