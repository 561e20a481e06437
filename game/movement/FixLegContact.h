#pragma once
// Keeps a fighter's two feet from collapsing onto each other: when the foot points come closer
// than minRange, both legs are pushed away from where the other foot sat at set-up, the lower
// legs at 0.6 of that, and then pushes pause for 0.5 real seconds. Added by the left thigh at
// creation (outside boxer mode).
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {
class GameObject;
}
class SwapColorOnHit;

class FixLegContact : public engine::Component {
    ENGINE_COMPONENT(FixLegContact)
public:
    void awake() override;
    void update() override;

    /// Places the two foot markers and finds the lower legs.
    void SetOnStart();
    /// Pushes the legs apart (unless a push was made less than 0.5 real seconds ago).
    void fixing();

    engine::Ref<SwapColorOnHit> swapMain;     ///< the left thigh
    engine::Ref<SwapColorOnHit> swapMain_2;   ///< the left lower leg
    engine::Ref<SwapColorOnHit> swapDual;     ///< the right thigh
    engine::Ref<SwapColorOnHit> swapDual_2;   ///< the right lower leg
    engine::Ref<engine::Transform> pointMain; ///< the left thigh's "PointForce"
    engine::Ref<engine::Transform> pointDual; ///< the right thigh's "PointForce"
    float minRange = 0.9f;
    float distance = 0;
    bool checking = false; ///< the per-frame check is on
    engine::Ref<engine::Transform>
        transMainDirec; ///< "PosFixLeg": the right foot's rest spot, riding the left foot
    engine::Ref<engine::Transform>
        transDualDirec; ///< "PosFixLegDual": the left foot's rest spot, riding the right foot
    engine::Ref<engine::GameObject> pref; ///< the marker template "PosFixLeg"
    bool ignore = false;

private:
    engine::Routine delay_Ignore();
};
