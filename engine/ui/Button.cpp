#include "engine/ui/Button.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/replay/ReplayTap.h"

namespace engine {

void Button::reflect(Fields& f) {
    Selectable::reflect(f);
    f("onClick", onClick);
    f("clickSound", clickSound);
    f.handler("press", &Button::press);
}

void Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    // A recording keeps the press by the button's path, whoever made it (a finger, a key, a script).
    if (ReplayTap* tap = replayTap()) tap->buttonPressed(gameObject());
    if (clickSound) audiomixer::playOneShot(clickSound, AudioGroup::Effects);
    onClick.invoke();
}

void Button::onPointerClick(const PointerEventData&) {
    press();
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Button)
