/*
 * Switches between the tutorial's two pages and applies the choice of joystick side. start() shows
 * the joystick page and then applies the stored side through the same setters that the handlers
 * use, so opening the tutorial also writes the setting back. A choice runs from the setter through
 * saveDateJoyLeft() to the store and then through SendInfoToGUI() to the match's GUI. Both ways of
 * finishing end in close().
 */
#include "game/menu/TutorialManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Image.h"
#include "game/match/GUIManager.h"
#include "game/menu/StoredOptions.h"

ENGINE_REGISTER_COMPONENT(TutorialManager)

void TutorialManager::reflect(engine::Fields& f) {
    f("joystickTip", joystickTip);
    f("ControlTip", ControlTip);
    f("btnNext", btnNext);
    f("panelBlockLeft", panelBlockLeft);
    f("panelBlockRight", panelBlockRight);
    f("statusA", statusA);
    f("statusB", statusB);
    f("spr", spr);
    f.handler("TipJoystick", &TutorialManager::TipJoystick);
    f.handler("TipControl", &TutorialManager::TipControl);
    f.handler("dragging", &TutorialManager::dragging);
    f.handler("setJoyLeft", &TutorialManager::setJoyLeft);
    f.handler("setJoyRight", &TutorialManager::setJoyRight);
    f.handler("clickDone", &TutorialManager::clickDone);
    f.handler("NeverShowAgain", &TutorialManager::NeverShowAgain);
}

void TutorialManager::start() {
    // The stored number runs against its key: 0 means left and 1 means right, so a missing key
    // reads as left. saveDateJoyLeft() writes the same coding, and the two must change together.
    isJoyLeft = StoredOptions::toggle("JOY_LEFT", 0) == 0;
    TipJoystick();
    if (isJoyLeft)
        setJoyLeft();
    else
        setJoyRight();
}

void TutorialManager::setMarks(bool joystickPage) {
    // Both sprites are needed; with fewer, the marks keep the look they have.
    if (spr.size() < 2) return;
    if (statusA) statusA->sprite = spr[joystickPage ? 0 : 1];
    if (statusB) statusB->sprite = spr[joystickPage ? 1 : 0];
}

void TutorialManager::TipJoystick() {
    inTipJoy = true;
    if (joystickTip) joystickTip->setActive(true);
    if (ControlTip) ControlTip->setActive(false);
    setMarks(true);
    if (btnNext) btnNext->setActive(true);
}

void TutorialManager::TipControl() {
    inTipJoy = false;
    if (joystickTip) joystickTip->setActive(false);
    if (ControlTip) ControlTip->setActive(true);
    setMarks(false);
    if (btnNext) btnNext->setActive(false);
}

// The swipe's direction plays no part: with two pages, either way leads to the other one.
void TutorialManager::dragging() {
    if (inTipJoy)
        TipControl();
    else
        TipJoystick();
}

// isJoyLeft has to be set before the save, because SendInfoToGUI() reads the member and not the
// argument passed along.
void TutorialManager::setJoyLeft() {
    isJoyLeft = true;
    saveDateJoyLeft(true);
    if (panelBlockLeft) panelBlockLeft->setActive(false);
    if (panelBlockRight) panelBlockRight->setActive(true);
}

void TutorialManager::setJoyRight() {
    isJoyLeft = false;
    saveDateJoyLeft(false);
    if (panelBlockLeft) panelBlockLeft->setActive(true);
    if (panelBlockRight) panelBlockRight->setActive(false);
}

void TutorialManager::saveDateJoyLeft(bool state) {
    engine::SettingsStore& s = engine::SettingsStore::instance();
    s.setInt("JOY_LEFT", state ? 0 : 1);
    s.save();
    SendInfoToGUI();
}

void TutorialManager::SendInfoToGUI() {
    // The choice is already saved at this point, so without a GUIManager only the live update is
    // skipped.
    if (!GUIManager::Instance) return;
    GUIManager::Instance->joystickIsLeft = !isJoyLeft;
    GUIManager::Instance->setInfoJoy();
}

void TutorialManager::close() {
    // The manager sits on the tutorial canvas itself, so this takes the whole tutorial away.
    engine::destroy(gameObject());
    // This runs after the component's own object was given up for destruction, so it goes through
    // the static Instance and touches no member.
    if (GUIManager::Instance && GUIManager::Instance->MissionPanel)
        GUIManager::Instance->MissionPanel->setActive(true);
}

void TutorialManager::clickDone() {
    close();
}

void TutorialManager::NeverShowAgain() {
    engine::SettingsStore& s = engine::SettingsStore::instance();
    s.setInt("NEVERSHOWAGAIN", 1);
    s.save();
    close();
}
