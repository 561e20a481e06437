/*
 * Switches off the component's own object or its parent when a handler bound by name is called; an
 * object without a parent is left as it is.
 */
#include "game/menu/EventAnimBasic.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(EventAnimBasic)

void EventAnimBasic::reflect(engine::Fields& f) {
    f.handler("disableGo", &EventAnimBasic::disableGo);
    f.handler("disableGoParent", &EventAnimBasic::disableGoParent);
}

void EventAnimBasic::disableGo() {
    gameObject().setActive(false);
}

void EventAnimBasic::disableGoParent() {
    if (engine::Transform* p = transform().parent()) p->gameObject().setActive(false);
}
