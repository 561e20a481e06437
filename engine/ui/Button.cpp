#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void Button::reflect(Fields& f) {
    Selectable::reflect(f);
    f("onClick", onClick);
    f.handler("press", &Button::press);
}

void Button::press() {
    if (isActiveAndEnabled() && isInteractable()) onClick.invoke();
}

void Button::onPointerClick(const PointerEventData&) {
    press();
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Button)
