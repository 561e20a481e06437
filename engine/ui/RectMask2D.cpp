/*
 * Registers a marker component with no fields or methods of its own.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(engine::RectMask2D)
