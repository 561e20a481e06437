/*
 * Holds the question between a press on a mode's unlock button and the purchase. ask remembers the
 * mode and shows the panel; Yes and No both forget the mode and hide the panel, and only Yes goes
 * on to unlockNow.
 */
#include "game/menu/ConfirmUnlock.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/menu/ButtonMode.h"

#include <cctype>
#include <string>

ENGINE_REGISTER_COMPONENT(ConfirmUnlock)

void ConfirmUnlock::reflect(engine::Fields& f) {
    f("panel", panel);
    f("txtTitle", txtTitle);
    f("txtBody", txtBody);
    f.handler("Yes", &ConfirmUnlock::Yes);
    f.handler("No", &ConfirmUnlock::No);
}

void ConfirmUnlock::start() {
    // If ask ran before start, the question is already open and must not be hidden again.
    if (!m_mode)
        if (engine::GameObject* p = panel.get()) p->setActive(false);
}

void ConfirmUnlock::ask(ButtonMode& mode) {
    m_mode = engine::Ref<ButtonMode>(&mode);
    std::string name = mode.displayName();
    // toupper needs a value in unsigned char range; a plain char may be negative for non-ASCII
    // bytes.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (engine::Text* t = txtTitle.get()) t->text = "UNLOCK " + name + "?";
    if (engine::Text* t = txtBody.get())
        t->text = "Spend " + std::to_string(mode.priceUnlock) + " coins to open " + std::to_string(mode.levelCount()) +
                  " levels?";
    if (engine::GameObject* p = panel.get()) p->setActive(true);
}

void ConfirmUnlock::Yes() {
    ButtonMode* mode = m_mode.get();
    // Cleared before the purchase, so a second Yes finds no mode and buys nothing.
    m_mode = {};
    if (engine::GameObject* p = panel.get()) p->setActive(false);
    if (mode) mode->unlockNow();
}

void ConfirmUnlock::No() {
    m_mode = {};
    if (engine::GameObject* p = panel.get()) p->setActive(false);
}

bool ConfirmUnlock::asking() const {
    const engine::GameObject* p = panel.get();
    return m_mode && p && p->activeInHierarchy();
}
