/*
 * Shows one level's stored progress and starts that level on a click. _LoadInfo turns the stored
 * number into locked, open or completed, through State_Stars for the whole button and
 * setColorStars for the single stars. A click starts the fade and the loadLevel routine, which
 * hands the choice to the level scene through the static fields of RAMMode and BadLogic.
 * levelCompleted links the two halves: it is set while loading the info and becomes
 * RAMMode::replay.
 */
#include "game/menu/ButtonLevel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuFlow.h"
#include "game/menu/SelectModeManager.h"
#include "game/menu/StartManager.h"
#include "game/services/AdsManager.h"
#include "game/state/BadLogic.h"
#include "game/state/RAMMode.h"
#include "game/state/SavedProgress.h"

ENGINE_REGISTER_COMPONENT(ButtonLevel)

using engine::SettingsStore;

void ButtonLevel::reflect(engine::Fields& f) {
    f("font", font);
    f.contentPath("font");
    f("currentLevel", currentLevel);
    f("key", key);
    f("colorStarNormal", colorStarNormal);
    f("colorStarActive", colorStarActive);
    f("sprStar", sprStar);
    f("panelBlock", panelBlock);
    f("txtInfo", txtInfo);
    f.handler("OnClickButton", &ButtonLevel::OnClickButton);
}

void ButtonLevel::awake() {
    // btnLevel is not a reflected field, so it is looked up here; until then State_Stars leaves
    // the button's interactable state as it was.
    btnLevel = engine::Ref<engine::Button>(getComponent<engine::Button>());
    if (engine::Text* t = txtInfo.get(); t && !font.empty() && t->font != font) t->font = font;
}

void ButtonLevel::_LoadInfo(int LEVEL, const std::string& keyT) {
    key = keyT;
    currentLevel = LEVEL;
    if (engine::Text* t = txtInfo.get()) t->text = std::to_string(LEVEL);
    levelCompleted = false;
    const int v = SettingsStore::instance().getInt(SavedProgress::levelKey(key, LEVEL), 0);
    // 4 means open but not yet completed, 0 or nothing stored means locked, and other values are
    // the stars of a completed level.
    if (v == 4) {
        State_Stars(true);
        setColorStars(0);
    } else if (v == 0) {
        State_Stars(false);
    } else {
        levelCompleted = true;
        State_Stars(true);
        // Has to follow State_Stars(true), which enables all the star images; this call then hides
        // those not earned.
        setColorStars(v);
    }
}

void ButtonLevel::State_Stars(bool state) {
    for (auto& s : sprStar)
        if (engine::Image* img = s.get()) img->setEnabled(state);
    if (engine::GameObject* g = panelBlock.get()) g->setActive(!state);
    if (engine::Button* b = btnLevel.get()) b->interactable = state;
    // A locked level shows its padlock alone: a two-digit number would stick out on both sides.
    if (engine::Text* t = txtInfo.get()) t->setEnabled(state);
}

void ButtonLevel::setColorStars(int index) {
    // With index 2, images 0 and 1 show and image 2 is hidden; index 0 hides all three. A list
    // shorter than three is allowed.
    for (int i = 0; i < 3 && i < static_cast<int>(sprStar.size()); ++i)
        if (engine::Image* img = sprStar[static_cast<size_t>(i)].get()) img->setEnabled(i + 1 <= index);
}

void ButtonLevel::OnClickButton() {
    if (StartManager::Instance) {
        StartManager::Instance->offAll();
        StartManager::Instance->fade_LoadOut(0.5f);
    }
    startRoutine(loadLevel());
    AdsManager::hideBannerAd();
}

engine::Routine ButtonLevel::loadLevel() {
    MenuFlow::stopMusic();
    RAMMode::nameMode = key;
    RAMMode::nameLevel = std::to_string(currentLevel);
    SelectModeManager* modes = SelectModeManager::Instance.get();
    // The select screen's manager answers when there is one, otherwise the RAMMode catalogue does.
    const MODEINFO entry = modes ? modes->GetInfoMode(key) : RAMMode::_MODEINFO(key);
    RAMMode::nameUI = entry.nameUI;
    RAMMode::keyModeNext = modes ? modes->GetKeyNextMode(key) : entry.keyNext;
    RAMMode::replay = levelCompleted;
    BadLogic::speedVelocity = SettingsStore::instance().getFloat("GAMESPEED", 0.f);
    // As long as the fade begun in OnClickButton, so the scene changes once the fade has run; all
    // the level's settings are written before this wait.
    co_await engine::waitRealSeconds(0.5f);
    // A load that reports failure ends the routine here, before the ad.
    if (!MenuFlow::loadLevelScene(sceneName())) co_return;
    // Without a StartManager the ad is shown too; only its firstTimePlayGame flag holds it back.
    if (!StartManager::Instance || !StartManager::Instance->firstTimePlayGame)
        AdsManager::showInterstitialAd(this, [this](const std::string& a) { InterstitialClosed(a); });
}

void ButtonLevel::InterstitialClosed(const std::string& advertiser) {
    engine::log::info("Interstitial closed from: {} -> Resume Game ", advertiser);
}
