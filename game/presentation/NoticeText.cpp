/*
 * Shows a message by activating the component's own object, and hides it by deactivating that
 * object once a real-time deadline has passed. The object's active state is the only record of
 * whether a notice is up.
 */
#include "game/presentation/NoticeText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(NoticeText)

void NoticeText::reflect(engine::Fields& f) {
    f("txtMessage", txtMessage);
    f("seconds", seconds);
}

engine::Text* NoticeText::text() {
    if (!txtMessage) txtMessage = getComponentInChildren<engine::Text>(true);
    return txtMessage.get();
}

void NoticeText::show(const std::string& message) {
    if (engine::Text* t = text()) t->text = message;
    // A repeated show() replaces the deadline: with 2.5 seconds, calls at 10.0 and 11.0 hide the
    // notice at 13.5.
    m_until = engine::Time::realtimeSinceStartup + static_cast<double>(seconds);
    if (!gameObject().activeSelf()) gameObject().setActive(true);
}

void NoticeText::hide() {
    if (gameObject().activeSelf()) gameObject().setActive(false);
}

bool NoticeText::showing() const {
    return gameObject().activeInHierarchy();
}

std::string NoticeText::message() const {
    if (!showing() || !txtMessage) return {};
    return txtMessage->text;
}

void NoticeText::update() {
    if (engine::Time::realtimeSinceStartup >= m_until) hide();
}
