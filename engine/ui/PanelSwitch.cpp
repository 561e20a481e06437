/*
 * Offers three named handlers that change one object's active state. The object is looked up anew
 * in each call, so setting another target redirects later clicks, and toggle inverts whatever
 * activeSelf reports at that moment.
 */
#include "engine/ui/PanelSwitch.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER_COMPONENT(engine::PanelSwitch)

namespace engine {

void PanelSwitch::reflect(Fields& f) {
    f("target", target);
    f.handler("show", &PanelSwitch::show);
    f.handler("hide", &PanelSwitch::hide);
    f.handler("toggle", &PanelSwitch::toggle);
}

void PanelSwitch::show() {
    if (GameObject* g = target ? target.get() : &gameObject()) g->setActive(true);
}

void PanelSwitch::hide() {
    if (GameObject* g = target ? target.get() : &gameObject()) g->setActive(false);
}

void PanelSwitch::toggle() {
    if (GameObject* g = target ? target.get() : &gameObject()) g->setActive(!g->activeSelf());
}

} // namespace engine
