#include "game/fighter/AxeColliderFix.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(AxeColliderFix)
