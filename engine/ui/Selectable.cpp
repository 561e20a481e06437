/*
 * Keeps a control's graphic tinted to match its state. Pointer events count the presses held, and
 * lateUpdate checks and repaints every frame, so a changed colour or canvas group shows without
 * any notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::reflect(Fields& f) {
    f("interactable", interactable);
    f("targetGraphic", targetGraphic);
    f("normalColor", normalColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
    f("keyMain", keyMain);
    f("keyBack", keyBack);
}

bool Selectable::isInteractable() const {
    if (!interactable || !hasGameObject()) return false;
    Run& run = *m_run;
    // The group list is rebuilt only when the version moves; whether those groups allow
    // interaction is still asked on every call.
    if (!run.groupsKnown || run.groupsVersion != GameObject::listsVersion()) {
        CanvasGroup::groupsFor(gameObject(), run.groups);
        run.groupsVersion = GameObject::listsVersion();
        run.groupsKnown = true;
    }
    return CanvasGroup::interactableAmong(run.groups);
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return hasGameObject() ? getComponent<Graphic>() : nullptr;
}

void Selectable::applyTint(bool interactableNow) {
    Graphic* g = graphic();
    if (!g) return;
    if (!interactableNow)
        g->setTint(disabledColor);
    else
        g->setTint(isPressed() ? pressedColor : normalColor);
}

void Selectable::onPointerDown(const PointerEventData&) {
    if (!isInteractable()) return;
    ++m_run->pressCount;
    applyTint();
}

void Selectable::onPointerUp(const PointerEventData&) {
    // A release can follow a press that was ignored or already reset. Without the guard the count
    // would reach -1, and the next press would bring it to 0 and not show.
    if (m_run->pressCount > 0) --m_run->pressCount;
    applyTint();
}

void Selectable::awake() {
    applyTint();
}
void Selectable::lateUpdate() {
    // Once a frame: the walk up the canvas groups is done once for both.
    const bool ok = isInteractable();
    // Drops held presses, so the control does not come back looking pressed when it is
    // interactable again.
    if (!ok) m_run->pressCount = 0;
    applyTint(ok);
}

void Selectable::onDisable() {
    m_run->pressCount = 0;
    if (Graphic* g = graphic()) g->setTint(Color::white());
}

} // namespace engine
