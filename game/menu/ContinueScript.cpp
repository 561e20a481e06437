/*
 * Offers the stored continue point and loads its level. onEnable reads mode, level and record from
 * the settings, checks the point against the catalogue, and sets the texts and the button from the
 * result. OnClickContinue then fades the menu out and starts loadLevel, which fills RAMMode for
 * the level before loading its scene. The fields set in onEnable are what the click uses, so the
 * panel must have been enabled first.
 */
#include "game/menu/ContinueScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuFlow.h"
#include "game/menu/SelectModeManager.h"
#include "game/menu/StartManager.h"
#include "game/state/BadLogic.h"
#include "game/state/RAMMode.h"

ENGINE_REGISTER_COMPONENT(ContinueScript)

using engine::SettingsStore;

void ContinueScript::reflect(engine::Fields& f) {
    f("txtInfo", txtInfo);
    f("txtbestKIll", txtbestKIll);
    f("btnContinue", btnContinue);
    f("unavailableAlpha", unavailableAlpha);
    f.handler("OnClickContinue", &ContinueScript::OnClickContinue);
}

void ContinueScript::onEnable() {
    SettingsStore& s = SettingsStore::instance();
    modeName = s.getString("MODE_CONTINUE", "");
    levelName = s.getInt("LEVEL_CONTINUE", 0);
    bestkill = s.getInt("BESTKILL", 0);
    // An empty mode name means no point is stored; the level number alone does not make one.
    continueLevel = !modeName.empty();

    MODEINFO entry;
    if (continueLevel) {
        // At the menu's first load this panel wakes before the mode list has handed its
        // catalogue over; the list is asked directly then, so a good point is not called bad.
        SelectModeManager* modes = SelectModeManager::Instance.get();
        if (!modes) modes = engine::findObjectOfType<SelectModeManager>();
        entry = modes ? modes->GetInfoMode(modeName) : RAMMode::_MODEINFO(modeName);
        // An entry without a key is the sign that the lookup found no such mode.
        if (entry.keyMode.empty()) {
            engine::log::info("Continue point \"{}\" names no mode of the catalogue; it is not offered",
                              modeName);
            continueLevel = false;
        } else if (levelName < 1 || levelName > entry.maxLevel) {
            engine::log::info("Continue point level {} is not a level of \"{}\"; level 1 is offered instead",
                              levelName, modeName);
            // Corrects only the field, not the stored value: a stored level 12 in a mode of 10
            // levels shows and loads level 1.
            levelName = 1;
        }
    }
    if (engine::Text* t = txtInfo.get())
        t->text =
            continueLevel ? "< " + entry.nameUI + " " + std::to_string(levelName) + " >" : "< Unavailable >";
    if (engine::Text* t = txtbestKIll.get()) t->text = "< best kill = " + std::to_string(bestkill) + " >";
    showAvailable(continueLevel);
}

void ContinueScript::showAvailable(bool available) {
    // Nothing to continue: the button looks it and takes no press, instead of taking one and
    // doing nothing.
    engine::Button* b = btnContinue.get();
    // The button is optional; without it the texts still show the state, and OnClickContinue makes
    // its own check.
    if (!b) return;
    b->interactable = available;
    if (auto* group = b->gameObject().getComponent<engine::CanvasGroup>())
        group->alpha = available ? 1.f : unavailableAlpha;
}

void ContinueScript::OnClickContinue() {
    if (!continueLevel) return;
    // Without a StartManager there is no fade, but the level still loads.
    if (StartManager::Instance) {
        StartManager::Instance->offAll();
        StartManager::Instance->fade_LoadOut(0.5f);
    }
    startRoutine(loadLevel());
}

engine::Routine ContinueScript::loadLevel() {
    MenuFlow::stopMusic();
    // RAMMode and BadLogic are filled before the wait, so the values are in place when the level
    // scene loads.
    RAMMode::nameMode = modeName;
    RAMMode::nameLevel = std::to_string(levelName);
    RAMMode::replay = false;
    SelectModeManager* modes = SelectModeManager::Instance.get();
    const MODEINFO entry = modes ? modes->GetInfoMode(modeName) : RAMMode::_MODEINFO(modeName);
    RAMMode::nameUI = entry.nameUI;
    RAMMode::maxlevel = entry.maxLevel;
    RAMMode::keyModeNext = entry.keyNext;
    BadLogic::speedVelocity = SettingsStore::instance().getFloat("GAMESPEED", 0.f);
    // As long as the 0.5 given to fade_LoadOut, so the fade has its time before the scene changes.
    co_await engine::waitRealSeconds(0.5f);
    // Mode "ARENA" at level 3 loads "ARENA_3", the naming that CatalogueCheck tests for.
    MenuFlow::loadLevelScene(modeName + "_" + std::to_string(levelName));
}
