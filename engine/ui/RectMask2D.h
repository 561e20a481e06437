#pragma once
// Clips everything below its object to its rectangle, for drawing and for pointers (the
// viewport of a scroll view). Masks nest by intersecting.
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {
    ENGINE_COMPONENT(RectMask2D)
public:
};

} // namespace engine
