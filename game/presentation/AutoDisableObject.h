#pragma once
// Animation-end helper: disableGameObjectParent() hides the parent object (a popup whose child
// animation has finished).
#include "engine/core/Component.h"

class AutoDisableObject : public engine::Component {
    ENGINE_COMPONENT(AutoDisableObject)
public:
    void reflect(engine::Fields& f) override;
    void disableGameObjectParent();
};
