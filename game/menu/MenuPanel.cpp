/*
 * Switches one panel object on or off through two handlers bound by name; without a live panel
 * both do nothing.
 */
#include "game/menu/MenuPanel.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(MenuPanel)

void MenuPanel::reflect(engine::Fields& f) {
    f("panel", panel);
    f.handler("open", &MenuPanel::open);
    f.handler("close", &MenuPanel::close);
}

void MenuPanel::open() {
    if (engine::GameObject* p = panel.get()) p->setActive(true);
}

void MenuPanel::close() {
    if (engine::GameObject* p = panel.get()) p->setActive(false);
}
