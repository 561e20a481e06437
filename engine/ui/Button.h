#pragma once
// A push button: a click (press and release over it) of an interactable, enabled button
// invokes onClick — its content bindings, then its code listeners — and plays `clickSound`
// (none by default) once in the effects mixing group.
#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
    ENGINE_COMPONENT(Button)
public:
    void reflect(Fields& f) override;

    Event onClick;
    /// Played on every click; content names a clip ("click").
    AudioClipPtr clickSound;

    /// Clicks the button from code (keyboard, tests): invokes onClick if interactable and enabled.
    void press();

    void onPointerClick(const PointerEventData&) override;
};

} // namespace engine
