/*
 * Puts a payment text into a popup, switches the popup on and plays its animation from the start.
 * Both text handlers go through one shared routine, and the animation-end handler undoes its work
 * by stopping the animation and switching the panel off.
 */
#include "game/menu/EventAnimBuyCompleted.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(EventAnimBuyCompleted)

void EventAnimBuyCompleted::reflect(engine::Fields& f) {
    f("txtTitle", txtTitle);
    f("anim", anim);
    f("panel", panel);
    f.handler("setText", &EventAnimBuyCompleted::setText);
    f.handler("setTextCoin", &EventAnimBuyCompleted::setTextCoin);
    f.handler("disableAnim", &EventAnimBuyCompleted::disableAnim);
}

void EventAnimBuyCompleted::start() {
    // Hidden until something is paid; a payment made before this first frame keeps it shown.
    if (m_shownBeforeStart) return;
    if (engine::GameObject* p = panel.get()) p->setActive(false);
}

void EventAnimBuyCompleted::setText(std::string text) {
    showWith(text + " +1");
}

void EventAnimBuyCompleted::setTextCoin(std::string text) {
    showWith(text);
}

void EventAnimBuyCompleted::showWith(const std::string& title) {
    // A call that comes before start() sets this flag, and start() then returns early instead of
    // hiding the text just shown.
    if (!started()) m_shownBeforeStart = true;
    if (engine::GameObject* p = panel.get()) p->setActive(true);
    if (engine::Text* t = txtTitle.get()) t->text = title;
    if (engine::Animation* a = anim.get()) {
        // The panel is already active here, and a second payment during the popup replays the
        // whole animation.
        a->setEnabled(true);
        a->restart();
    }
}

void EventAnimBuyCompleted::disableAnim() {
    if (engine::Animation* a = anim.get()) a->stop();
    if (engine::GameObject* p = panel.get()) p->setActive(false);
}
