/*
 * Keeps the chosen joystick side in the settings store and shows it by activating one of two mark
 * objects. The side buttons set a fixed side, while the toggle flips isJoyRight, and both routes
 * save at once through storeSide.
 */
#include "game/menu/OptionManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SettingsStore.h"
#include "game/menu/StoredOptions.h"

ENGINE_REGISTER_COMPONENT(OptionManager)

namespace {
void storeSide(int value) {
    engine::SettingsStore& s = engine::SettingsStore::instance();
    s.setInt("JOY_LEFT", value);
    s.save();
}
} // namespace

void OptionManager::reflect(engine::Fields& f) {
    f("btnLeft", btnLeft);
    f("btnRight", btnRight);
    f.handler("clickActiveLeft", &OptionManager::clickActiveLeft);
    f.handler("clickActiveRight", &OptionManager::clickActiveRight);
    f.handler("OnClickButton", &OptionManager::OnClickButton);
}

void OptionManager::start() {
    // Any result other than 0 selects the right side.
    isJoyRight = StoredOptions::toggle("JOY_LEFT", 0) != 0;
    changeStatus(isJoyRight);
}

void OptionManager::changeStatus(bool status) {
    // The marks get opposite states, and either may be left unbound.
    if (btnRight) btnRight->setActive(status);
    if (btnLeft) btnLeft->setActive(!status);
}

void OptionManager::clickActiveLeft() {
    // Sets the side outright, so clicking the same side twice stores the same value.
    storeSide(0);
    if (btnLeft) btnLeft->setActive(true);
    if (btnRight) btnRight->setActive(false);
}

void OptionManager::clickActiveRight() {
    storeSide(1);
    if (btnRight) btnRight->setActive(true);
    if (btnLeft) btnLeft->setActive(false);
}

void OptionManager::OnClickButton() {
    isJoyRight = !isJoyRight;
    changeStatus(isJoyRight);
    storeSide(isJoyRight ? 1 : 0);
}
