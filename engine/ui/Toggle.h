#pragma once
// An on/off switch. A click flips isOn; every change of isOn through setIsOn invokes
// onValueChanged (read the new state from isOn). `graphic` (a check mark) is shown while on.
// In a ToggleGroup switching one on switches the others off, and the last one on cannot be
// switched off unless the group allows it.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;
class Graphic;

class Toggle : public Selectable {
    ENGINE_COMPONENT(Toggle)
public:
    void reflect(Fields& f) override;

    bool isOn = true;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    Event onValueChanged;

    /// Changes the state; invokes onValueChanged when it changed and `notify` is true.
    void setIsOn(bool on, bool notify = true);

    void switchOn() { setIsOn(true); }
    void switchOff() { setIsOn(false); }

    void onPointerClick(const PointerEventData&) override;
    void start() override;
    void lateUpdate() override;
};

} // namespace engine
