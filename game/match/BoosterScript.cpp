/*
 * Links one button to the booster controller: a click sends index to ActiveBooster, and the new
 * stock comes back through setInfo, which updates the label and the enabled state together.
 */
#include "game/match/BoosterScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/match/BoosterManager.h"

#include <string>

ENGINE_REGISTER_COMPONENT(BoosterScript)

void BoosterScript::reflect(engine::Fields& f) {
    f("boosterMan", boosterMan);
    f("btn", btn);
    f("txtInfo", txtInfo);
    f("index", index);
    f.handler("OnClickBtn", &BoosterScript::OnClickBtn);
}

void BoosterScript::awake() {
    if (btn) btn->onClick.addListener([this] { OnClickBtn(); });
}

void BoosterScript::setInfo(int value) {
    if (txtInfo) txtInfo->text = std::to_string(value);
    Value = value;
    checkEnable();
}

void BoosterScript::checkEnable() {
    // Stock 0 disables the button; 1 or more enables it.
    state = Value > 0;
    if (btn) btn->interactable = state;
}

void BoosterScript::OnClickBtn() {
    if (boosterMan) boosterMan->ActiveBooster(index);
}
