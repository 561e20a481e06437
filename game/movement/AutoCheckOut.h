#pragma once
// Sits on a fighter's tracking point ("FollowPoint" / "CenterPoint"). While the fighter is dead the
// point rides on the loose head, so the camera and the enemies follow the head; at revival it goes
// back under the fighter's root.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class AutoCheckOut : public engine::Component {
    ENGINE_COMPONENT(AutoCheckOut)
public:
    void start() override;
    void childPaths(engine::ChildPaths& out) const override;

    /// Parents the tracking point to the head with no offset.
    void _findParentHead();
    /// Parents the tracking point to the fighter's root again, at the local position it had there
    /// at set-up.
    void findParentPlayer();

    engine::Ref<engine::Transform> headPlayer; ///< the root's child "HeadPlayer"
    engine::Ref<engine::Transform> _parent;    ///< the tracking point's parent at set-up

private:
    void setUp();
    engine::Vec3 m_home{0, -2.71f, 0}; ///< the local position under the root at set-up
};
