#pragma once
// Animation-end helpers: hide this object, or its parent.
#include "engine/core/Component.h"

class EventAnimBasic : public engine::Component {
    ENGINE_COMPONENT(EventAnimBasic)
public:
    void reflect(engine::Fields& f) override;
    void disableGo();
    void disableGoParent();
};
