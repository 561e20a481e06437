#include "game/menu/Multiplayer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/menu/MenuFlow.h"
#include "game/services/AdsManager.h"

ENGINE_REGISTER_COMPONENT(Multiplayer)

void Multiplayer::reflect(engine::Fields& f) {
    f("GUIVersus", GUIVersus);
    f("panelBlock", panelBlock);
    f.handler("clickMultiplayer", &Multiplayer::clickMultiplayer);
    f.handler("clickVersus", &Multiplayer::clickVersus);
    f.handler("back_versus", &Multiplayer::back_versus);
    f.handler("back_multiplayer", &Multiplayer::back_multiplayer);
    f.handler("click_classic", &Multiplayer::click_classic);
    f.handler("click_Boxer", &Multiplayer::click_Boxer);
}

void Multiplayer::start() {
    Instance = this;
    // Both panels start hidden, even if the scene was saved with them visible.
    if (GUIVersus) GUIVersus->setActive(false);
    if (panelBlock) panelBlock->setActive(false);
}

void Multiplayer::clickMultiplayer() {
    clickVersus();
}

void Multiplayer::clickVersus() {
    if (GUIVersus) GUIVersus->setActive(true);
}

void Multiplayer::back_versus() {
    if (GUIVersus) GUIVersus->setActive(false);
}

void Multiplayer::back_multiplayer() {
    back_versus();
}

void Multiplayer::click_classic() {
    // Goes up before the wait begins, so a second click cannot start another load in the meantime.
    if (panelBlock) panelBlock->setActive(true);
    startRoutine(loadArena(2, "2 Player"));
}

void Multiplayer::click_Boxer() {
    if (panelBlock) panelBlock->setActive(true);
    startRoutine(loadArena(3, "2PlayerBoxer"));
}

void Multiplayer::InterstitialClosed(std::string advertiser) {
    engine::log::info("Interstitial closed from: {} -> Resume Game ", advertiser);
}

engine::Routine Multiplayer::loadArena(int top, std::string scene) {
    // The menu music ends with the menu, as on the way into every other scene.
    MenuFlow::stopMusic();
    co_await engine::waitRealSeconds(0.5f);
    if (engine::Random::rangeInclusive(0, top) == 1) {
        // The advert plays over the arena, which has no boosters: it shows none.
        AdsManager::setModeHasBoosters(false);
        // The arena loads at once, so the menu (and this panel) is gone by the time the advert
        // closes: the callback belongs to nobody and only writes its log line.
        AdsManager::showInterstitialAd(nullptr, [](const std::string& advertiser) {
            engine::log::info("Interstitial closed from: {} -> Resume Game ", advertiser);
        });
    }
    engine::sceneManager().load(scene);
}
