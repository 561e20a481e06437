#pragma once
// Keeps a fighter's feet apart. A placeholder: it holds what the left thigh sets up at creation
// and does no per-frame check or push.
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
