/*
 * Exposes, under a handler name, a call that deactivates the parent object, and this object along
 * with it; a root object is left as it is.
 */
#include "game/presentation/AutoDisableObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(AutoDisableObject)

void AutoDisableObject::reflect(engine::Fields& f) {
    f.handler("disableGameObjectParent", &AutoDisableObject::disableGameObjectParent);
}

void AutoDisableObject::disableGameObjectParent() {
    if (engine::Transform* parent = transform().parent()) parent->gameObject().setActive(false);
}
