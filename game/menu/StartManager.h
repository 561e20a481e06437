#pragma once
// The menu controller: switches between the menu's panels, runs the first-launch set-up of the
// stored progress, shows and hides the banner, and starts the endless and two-player scenes.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

class EffectFadeCamera;
class FadeScript;

class StartManager : public engine::Component {
    ENGINE_COMPONENT(StartManager)
public:
    static inline engine::Ref<StartManager> Instance;
    /// The game's share link, opened by the daily panel's rate button. Scene data may replace it.
    static inline std::string linkSharegame = "https://ragfight.game/share";

    engine::Ref<engine::GameObject> GUIStart;      ///< title screen
    engine::Ref<engine::GameObject> GUISelectMode; ///< mode list
    engine::Ref<engine::GameObject> GUISelect;     ///< level list
    engine::Ref<engine::GameObject> GUIContinue;   ///< one-player panel with the Continue point
    engine::Ref<engine::GameObject> GUIComingSoon;
    engine::Ref<engine::GameObject> GUIExit;
    engine::Ref<engine::GameObject> GUIOptions;
    engine::Ref<engine::GameObject> GUIBoosters;
    /// The character shop; the booster shop opened from its boosters tab goes back to it.
    engine::Ref<engine::GameObject> GUIShop;
    int shopBoostersTab = 1; ///< the shop's tab that leads to the booster shop
    engine::Ref<FadeScript> fade; ///< the full-screen fade
    /// True during the very first visit after installation: no adverts are requested.
    bool firstTimePlayGame = false;

    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;

    void one_player();
    void activeSelectMode();
    void activeLevelManager();
    void levelMan_clickBack();
    void modeMan_back();
    void click_Back_Continue();
    void click_Back_ComingSoon();
    void click_EndlessMode();
    void click_2Player();
    void click_Exit();
    void click_Yes_Exit();
    void click_No_Exit();
    void click_Options();
    void click_Back_Options();
    void InterstitialClosed(const std::string& advertiser);
    void click_Boosters();
    void clik_Back_Boosters();
    /// The booster shop opened from the character shop (which has closed): its back button
    /// returns to the shop's boosters tab instead of the title screen.
    void click_BoostersFromShop();
    void offAll();
    void fade_LoadOut(float duration);

    /// A level scene could not be started: the fade clears and the level list shows again.
    void backToLevelList();
    /// A scene started from the title screen could not be started: back to the title screen.
    void backToTitle();
    /// The menu opened on the level list ("ToLevel" was 1).
    bool openedOnLevelList() const { return loadLevel; }

private:
    void show(engine::Ref<engine::GameObject>& panel, bool on);
    void fadeIn(float duration);
    void slideCamera(int target);
    engine::Routine loadEndlessMode();
    engine::Routine load_2Player();

    bool loadLevel = false;
    bool boostersFromShop = false;
};
