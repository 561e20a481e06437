#pragma once
// Keeps a fighter's feet apart. So far only the set-up a fighter's left thigh makes at creation;
// the per-frame check and push come with the leg spacing helpers.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class SwapColorOnHit;

class FixLegContact : public engine::Component {
    ENGINE_COMPONENT(FixLegContact)
public:
    engine::Ref<SwapColorOnHit> swapMain;     ///< the left thigh
    engine::Ref<SwapColorOnHit> swapDual;     ///< the right thigh
    engine::Ref<engine::Transform> pointMain; ///< the left thigh's "PointForce"
    engine::Ref<engine::Transform> pointDual; ///< the right thigh's "PointForce"
    bool checking = false;                    ///< the per-frame check is on

    /// Places the two foot markers.
    void SetOnStart() {}
};
