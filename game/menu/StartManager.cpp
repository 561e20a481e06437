/*
 * Switches the menu between its panels and leads out of it into the endless and two-player scenes.
 * awake reads the stored flags and corrects the coin balance; start then opens either the title
 * or, after a level, the level list. From there the button handlers take over, turning panels on
 * and off, mostly with a fade and a camera slide. The first-launch flag, read once in awake, holds
 * back the banner and the interstitial for that menu visit, and boostersFromShop remembers where
 * the boosters panel was opened from.
 */
#include "game/menu/StartManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/storage/SettingsStore.h"
#include "game/menu/LevelManager.h"
#include "game/menu/MenuFlow.h"
#include "game/menu/MusicAndSoundMan.h"
#include "game/menu/MusicManager.h"
#include "game/menu/SelectModeManager.h"
#include "game/menu/ShopManager.h"
#include "game/presentation/EffectFadeCamera.h"
#include "game/presentation/FadeScript.h"
#include "game/services/AdsManager.h"
#include "game/state/CoinManager.h"
#include "game/state/RAMMode.h"
#include "game/state/SavedProgress.h"

ENGINE_REGISTER_COMPONENT(StartManager)

using engine::SettingsStore;

void StartManager::reflect(engine::Fields& f) {
    f("linkSharegame", linkSharegame);
    f("GUIStart", GUIStart);
    f("GUISelectMode", GUISelectMode);
    f("GUISelect", GUISelect);
    f("GUIContinue", GUIContinue);
    f("GUIComingSoon", GUIComingSoon);
    f("GUIExit", GUIExit);
    f("GUIOptions", GUIOptions);
    f("GUIBoosters", GUIBoosters);
    f("GUIShop", GUIShop);
    f("shopBoostersTab", shopBoostersTab);
    f("fade", fade);
    f.handler("one_player", &StartManager::one_player);
    f.handler("activeSelectMode", &StartManager::activeSelectMode);
    f.handler("activeLevelManager", &StartManager::activeLevelManager);
    f.handler("levelMan_clickBack", &StartManager::levelMan_clickBack);
    f.handler("modeMan_back", &StartManager::modeMan_back);
    f.handler("click_Back_Continue", &StartManager::click_Back_Continue);
    f.handler("click_Back_ComingSoon", &StartManager::click_Back_ComingSoon);
    f.handler("click_EndlessMode", &StartManager::click_EndlessMode);
    f.handler("click_2Player", &StartManager::click_2Player);
    f.handler("click_Exit", &StartManager::click_Exit);
    f.handler("click_Yes_Exit", &StartManager::click_Yes_Exit);
    f.handler("click_No_Exit", &StartManager::click_No_Exit);
    f.handler("click_Options", &StartManager::click_Options);
    f.handler("click_Back_Options", &StartManager::click_Back_Options);
    f.handler("click_Boosters", &StartManager::click_Boosters);
    f.handler("clik_Back_Boosters", &StartManager::clik_Back_Boosters);
    f.handler("click_BoostersFromShop", &StartManager::click_BoostersFromShop);
    f.handler("offAll", &StartManager::offAll);
    f.handler("fade_LoadOut", &StartManager::fade_LoadOut);
}

void StartManager::awake() {
    Instance = engine::Ref<StartManager>(this);
    // The scale is global, so a value left behind by a level would otherwise carry on into the
    // menu.
    engine::Time::timeScale = 1.f;
    SettingsStore& s = SettingsStore::instance();
    loadLevel = s.getInt("ToLevel", 0) == 1;
    // A missing value reads as 0 and counts as a first launch. The member keeps this answer after
    // the setup below, so the adverts it guards stay off until the menu is loaded again.
    firstTimePlayGame = s.getInt("FirstTimePlayGame", 0) != 1;
    if (firstTimePlayGame) {
        const engine::LocalDate today = engine::Device::localDate();
        SavedProgress::firstLaunchSetup(today.day, today.month);
    }
    CoinManager::GetCoin();
    if (CoinManager::coin < 0) {
        // The game never spends below 0; a damaged or edited file is put right, once.
        engine::log::info("Stored coin balance {} is below 0; it is set to 0", CoinManager::coin);
        CoinManager::coin = 0;
        CoinManager::UpCoin();
    }
}

void StartManager::start() {
    // The menu runs no fight and sells every booster: its adverts may show them all.
    AdsManager::setFightRunning(false);
    AdsManager::setModeHasBoosters(true);
    for (auto* p : {&GUIBoosters, &GUIComingSoon, &GUIContinue, &GUIExit, &GUIOptions})
        show(*p, false);
    if (!loadLevel) {
        show(GUIStart, true);
        show(GUISelectMode, false);
        show(GUISelect, false);
        fadeIn(1.0f);
    } else {
        // Back from a level: straight onto the level list of the mode just played.
        MODEINFO entry;
        if (SelectModeManager* modes = SelectModeManager::Instance.get()) {
            // An unknown mode key gives an entry with an empty keyMode, and the first catalogue
            // entry then takes its place. Without a SelectModeManager, or with an empty catalogue,
            // the entry stays empty.
            entry = modes->GetInfoMode(RAMMode::nameMode);
            if (entry.keyMode.empty() && !modes->modeINFO.empty()) {
                engine::log::info("Mode \"{}\" is not in the catalogue; showing the levels of \"{}\"",
                                  RAMMode::nameMode, modes->modeINFO.front().keyMode);
                entry = modes->modeINFO.front();
            }
        }
        if (LevelManager::Instance) LevelManager::Instance->_setInfo(entry);
        activeLevelManager();
        // Cleared and saved at once; otherwise the next menu start would open on the level list
        // again, even after a fresh launch.
        SettingsStore::instance().setInt("ToLevel", 0);
        SettingsStore::instance().save();
        if (!firstTimePlayGame) AdsManager::showBannerAd();
    }
    if (MusicAndSoundMan::Instance) MusicAndSoundMan::Instance->changeInfo();
    if (MusicManager::Instance) MusicManager::Instance->playClipBG();
    CoinManager::GetToltalStar();
}

// A panel that is not set is skipped, so the handlers can name panels without checking them first.
void StartManager::show(engine::Ref<engine::GameObject>& panel, bool on) {
    if (engine::GameObject* g = panel.get()) g->setActive(on);
}

void StartManager::fadeIn(float duration) {
    if (FadeScript* f = fade.get()) f->loadIn(duration);
}

void StartManager::fade_LoadOut(float duration) {
    if (FadeScript* f = fade.get()) f->loadOut(duration);
}

void StartManager::slideCamera(int target) {
    if (EffectFadeCamera::Instance) EffectFadeCamera::Instance->PlayEffect(target);
}

void StartManager::one_player() {
    fadeIn(0.25f);
    slideCamera(0);
    show(GUIContinue, true);
    show(GUIStart, false);
    if (!firstTimePlayGame) AdsManager::showBannerAd();
}

// Also the way back from the level list, through levelMan_clickBack, which is why GUISelect is
// hidden here.
void StartManager::activeSelectMode() {
    engine::Time::timeScale = 1.f;
    show(GUIContinue, false);
    show(GUIStart, false);
    show(GUISelect, false);
    show(GUISelectMode, true);
    fadeIn(0.25f);
    slideCamera(0);
}

// Called from start as well as by a button, so it hides the title and GUIContinue too instead of
// counting on the mode list being the panel shown.
void StartManager::activeLevelManager() {
    show(GUIContinue, false);
    show(GUISelectMode, false);
    show(GUIStart, false);
    show(GUISelect, true);
    fadeIn(0.25f);
    slideCamera(1);
}

void StartManager::levelMan_clickBack() {
    activeSelectMode();
}

// Goes back to GUIContinue, not to the title: one_player turns that panel on and, past the first
// launch, asks for the banner again.
void StartManager::modeMan_back() {
    show(GUIStart, false);
    show(GUISelectMode, false);
    one_player();
}

void StartManager::click_Back_Continue() {
    fadeIn(0.25f);
    slideCamera(1);
    show(GUIContinue, false);
    show(GUIStart, true);
    if (!firstTimePlayGame) AdsManager::hideBannerAd();
}

void StartManager::click_Back_ComingSoon() {
    show(GUIComingSoon, false);
    fadeIn(0.25f);
    slideCamera(1);
    show(GUIContinue, false);
    show(GUIStart, true);
}

// The panels go off before the routine starts, so their buttons cannot be clicked again during its
// wait.
void StartManager::click_EndlessMode() {
    fadeIn(0.5f);
    slideCamera(1);
    show(GUIStart, false);
    show(GUIContinue, false);
    AdsManager::hideBannerAd();
    startRoutine(loadEndlessMode());
}

void StartManager::click_2Player() {
    fadeIn(0.25f);
    slideCamera(1);
    show(GUIStart, false);
    show(GUIContinue, false);
    startRoutine(load_2Player());
}

// The wait counts real time, so the scene is asked for a quarter of a second later even with a
// timeScale of 0. load_2Player keeps the same order.
engine::Routine StartManager::loadEndlessMode() {
    MenuFlow::stopMusic();
    co_await engine::waitRealSeconds(0.25f);
    MenuFlow::loadScene("EndlessMode");
}

engine::Routine StartManager::load_2Player() {
    MenuFlow::stopMusic();
    co_await engine::waitRealSeconds(0.25f);
    MenuFlow::loadScene("2 Player");
}

// Leaves GUIStart as it is, so click_No_Exit has no title to bring back.
void StartManager::click_Exit() {
    show(GUIExit, true);
    show(GUIComingSoon, false);
}

void StartManager::click_Yes_Exit() {
    engine::Device::quit();
}

void StartManager::click_No_Exit() {
    show(GUIExit, false);
    show(GUIComingSoon, false);
}

void StartManager::click_Options() {
    show(GUIOptions, true);
    show(GUIComingSoon, false);
}

// Turns the title on although click_Options did not hide it, so the way back also works after
// offAll.
void StartManager::click_Back_Options() {
    fadeIn(0.25f);
    slideCamera(1);
    show(GUIOptions, false);
    show(GUIStart, true);
    show(GUIComingSoon, false);
    // The panels are set before the advert is asked for and the callback merely logs, so the menu
    // does not depend on the advert being closed.
    if (!firstTimePlayGame)
        AdsManager::showInterstitialAd(this, [this](const std::string& a) { InterstitialClosed(a); });
}

void StartManager::InterstitialClosed(const std::string& advertiser) {
    engine::log::info("Interstitial closed from: {} -> Resume Game ", advertiser);
}

// Clears the origin flag, so a value left from an earlier visit cannot send the back button to the
// shop.
void StartManager::click_Boosters() {
    boostersFromShop = false;
    fadeIn(0.25f);
    slideCamera(1);
    show(GUIBoosters, true);
    show(GUIComingSoon, false);
}

void StartManager::clik_Back_Boosters() {
    fadeIn(0.25f);
    slideCamera(0);
    show(GUIBoosters, false);
    show(GUIComingSoon, false);
    if (boostersFromShop) {
        boostersFromShop = false;
        // The shop is shown before its tab is picked because ShopManager::onEnable opens tab 0;
        // the other way round, shopBoostersTab would be lost.
        show(GUIShop, true);
        if (ShopManager* shop = GUIShop.get() ? GUIShop.get()->getComponent<ShopManager>() : nullptr)
            shop->ClickBtnShop(shopBoostersTab);
    }
}

// The flag is set after the call, since click_Boosters resets it to false.
void StartManager::click_BoostersFromShop() {
    click_Boosters();
    boostersFromShop = true;
}

// Hides the title alone; the other panels keep their state.
void StartManager::offAll() {
    show(GUIStart, false);
}

void StartManager::backToLevelList() {
    activeLevelManager();
}

// Hides no other panel, so whatever was open has to be closed by the caller.
void StartManager::backToTitle() {
    show(GUIStart, true);
    fadeIn(0.25f);
}
