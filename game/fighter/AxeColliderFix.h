#pragma once
// Marks the blade collider of an axe. It has no fields and no behaviour of its own; the held
// weapon finds the blade by it.
#include "engine/core/Component.h"

class AxeColliderFix : public engine::Component {
    ENGINE_COMPONENT(AxeColliderFix)
};
