#include "game/menu/ControlHint.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(ControlHint)

void ControlHint::reflect(engine::Fields& f) {
    f("text", text);
    f("keysText", keysText);
}

void ControlHint::awake() {
    apply();
}

void ControlHint::apply() {
    engine::Text* t = text.get();
    if (!t) t = getComponent<engine::Text>();
    if (!t) return;
    if (!m_read) {
        m_touchText = t->text;
        m_read = true;
    }
    const bool touch = engine::Device::touchScreen();
    if (!keysText.empty()) t->text = touch ? m_touchText : keysText;
    // A desktop-only line (no joystick text of its own) has nothing to say on a touch screen.
    if (m_touchText.empty()) t->gameObject().setActive(!touch);
}
