/*
 * Keeps the on state, the check mark and the group in step: clicks and the named handlers go
 * through setIsOn, which may refuse, while lateUpdate catches direct writes to isOn.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::reflect(Fields& f) {
    Selectable::reflect(f);
    f("isOn", isOn);
    f("graphic", graphic);
    f("group", group);
    f("onValueChanged", onValueChanged);
    f.handler("switchOn", &Toggle::switchOn);
    f.handler("switchOff", &Toggle::switchOff);
}

void Toggle::setIsOn(bool on, bool notify) {
    if (on == isOn) return;
    ToggleGroup* g = group.get();
    // The group keeps one toggle on unless it allows none.
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled()) {
        // Reached only for an active, enabled toggle; a disabled one goes off even as the last one
        // on.
        bool otherOn = false;
        for (Toggle* t : g->toggles())
            if (t != this && t->isOn) otherOn = true;
        if (!otherOn) return;
    }
    // Stored before the group is told, and the group is told before this toggle's own listeners
    // run, so they find the others already off. With `notify` false the others still send their
    // events.
    isOn = on;
    if (Graphic* gr = graphic.get()) gr->setEnabled(isOn);
    if (on && g) g->notifyToggleOn(*this);
    if (notify) onValueChanged.invoke();
}

void Toggle::onPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled() && isInteractable()) setIsOn(!isOn);
}

void Toggle::start() {
    if (Graphic* gr = graphic.get()) gr->setEnabled(isOn);
}

void Toggle::lateUpdate() {
    Selectable::lateUpdate();
    // isOn is a plain field: code may set it directly; the check mark follows.
    if (Graphic* gr = graphic.get(); gr && gr->enabled() != isOn) gr->setEnabled(isOn);
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Toggle)
