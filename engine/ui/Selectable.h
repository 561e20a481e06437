#pragma once
// Base of the controls (Button, Toggle, Slider): `interactable`, and the tint shown on the
// target graphic while normal, pressed or not interactable. A control whose component is
// disabled takes no pointers at all (they go on to a control above it); one that is enabled
// but not interactable still catches them and does nothing.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RuntimeState.h"

#include <vector>

namespace engine {

class CanvasGroup;
class Graphic;

class Selectable : public Component, public PointerHandler {
public:
    void reflect(Fields& f) override;

    bool interactable = true;
    /// The graphic that shows the tint; the Graphic on this object when not set.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Enter, Space and a gamepad's A press this control when no focus is shown and it is the
    /// visible control with the highest keyMain (0: never; see KeyNavigator.h).
    int keyMain = 0;
    /// Escape, a gamepad's B and Start press this control when it is the topmost visible one
    /// so marked (the pause button, a back or close button).
    bool keyBack = false;

    /// interactable, and no enclosing CanvasGroup forbids it.
    bool isInteractable() const;
    /// A pointer went down on this control and has not been released.
    bool isPressed() const { return m_run->pressCount > 0; }

    bool handlesPress() const override { return true; }
    void onPointerDown(const PointerEventData&) override;
    void onPointerUp(const PointerEventData&) override;

    void awake() override;
    void lateUpdate() override;
    void onDisable() override;

protected:
    Graphic* graphic() const;
    void applyTint() { applyTint(isInteractable()); }
    void applyTint(bool interactableNow);

private:
    struct Run {
        int pressCount = 0;
        // The canvas groups on this object and above it, as found while no object, component or
        // parent has changed since (GameObject::listsVersion): controls ask every frame.
        std::vector<CanvasGroup*> groups;
        uint64_t groupsVersion = 0;
        bool groupsKnown = false;
    };
    mutable RuntimeState<Run> m_run;
};

} // namespace engine
