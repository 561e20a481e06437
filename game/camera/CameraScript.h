#pragma once
// The multi-target camera. A placeholder: it records the calls the fighters' health makes and
// does not move the camera.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <vector>

class CameraScript : public engine::Component {
    ENGINE_COMPONENT(CameraScript)
public:
    static inline engine::Ref<CameraScript> Instance;

    engine::Ref<engine::Transform> player; ///< the player's centre point

    /// Stops following the target whose game object has this instance id.
    void _RemoveTarger(int instanceId) { removedTargets.push_back(instanceId); }
    /// The camera glides to its next position instead of jumping.
    void slowCam() { ++slowCamCalls; }

    std::vector<int> removedTargets; ///< instance ids taken off the target list
    int slowCamCalls = 0;
};
