/*
 * Hides the label at start and brings it back with each setText, so a text set before start runs
 * would be hidden again.
 */
#include "game/match/CountdownReadyEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(CountdownReadyEffect)

void CountdownReadyEffect::reflect(engine::Fields& f) {
    f("txtNumber", txtNumber);
    f("anim", anim);
    f.handler("setText", &CountdownReadyEffect::setText);
}

void CountdownReadyEffect::start() {
    if (txtNumber) txtNumber->gameObject().setActive(false);
}

void CountdownReadyEffect::setText(std::string text) {
    if (!txtNumber) return;
    txtNumber->text = std::move(text);
    txtNumber->gameObject().setActive(true);
    // The label's object is switched on first, so the animation restarts on a visible label.
    if (anim) {
        anim->rebind();
        anim->restart();
    }
}
