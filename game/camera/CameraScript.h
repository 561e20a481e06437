#pragma once
// The multi-target camera. A placeholder: it records the calls the fighters' health makes and
// does not move the camera.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <vector>

class CameraScript : public engine::Component {
    ENGINE_COMPONENT(CameraScript)
public:
    static inline engine::Ref<CameraScript> Instance;

    engine::Ref<engine::Transform> player; ///< the player's centre point

    /// Stops following the target whose game object has this instance id.
    void _RemoveTarger(int instanceId) { removedTargets.push_back(instanceId); }
    /// Replaces the enemy targets by the first `value` entries of `transTemp` (the endless
    /// spawners after each spawn).
    void addNewEnemies(int value, const std::vector<engine::Ref<engine::Transform>>& transTemp) {
        addedTargets.assign(transTemp.begin(), transTemp.begin() + std::min<size_t>(value, transTemp.size()));
    }
    std::vector<engine::Ref<engine::Transform>> addedTargets;
    /// The camera glides to its next position instead of jumping.
    void slowCam() { ++slowCamCalls; }

    std::vector<int> removedTargets; ///< instance ids taken off the target list
    int slowCamCalls = 0;
};
