/*
 * Registers the marker component with the engine and does nothing else.
 */
#include "game/fighter/AxeColliderFix.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(AxeColliderFix)
