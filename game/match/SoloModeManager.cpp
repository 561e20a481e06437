/*
 * Switches the two-player arena between play, pause and end by raising one panel and hiding what
 * would show beside it. Pausing and ending both take CanvasPlayer2 away, and of the handlers here
 * only click_Resume brings it back. The two end handlers differ just in their title and meet in
 * showEnd, which also clears the shared HUD. The end panel's clicks close it and leave the rest to
 * guiMan. References are tested before use, so a panel left unset is skipped.
 */
#include "game/match/SoloModeManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/match/CountdownReadyEffect.h"
#include "game/match/GUIManager.h"
#include "game/match/GUIScreenSpace.h"

ENGINE_REGISTER_COMPONENT(SoloModeManager)

void SoloModeManager::reflect(engine::Fields& f) {
    f("guiMan", guiMan);
    f("SoloModeEndgame", SoloModeEndgame);
    f("SoloModePauseGame", SoloModePauseGame);
    f("CanvasPlayer2", CanvasPlayer2);
    f("txtTitle", txtTitle);
    // The match controller reaches the panel through these two handlers.
    f.handler("clickPause", &SoloModeManager::clickPause);
    f.handler("_OnEndGame", &SoloModeManager::_OnEndGame);
    f.handler("_OnDraw", &SoloModeManager::_OnDraw);
    f.handler("click_Resume", &SoloModeManager::click_Resume);
    f.handler("click_Menu", &SoloModeManager::click_Menu);
    f.handler("click_Retry", &SoloModeManager::click_Retry);
    f.handler("click_Reset", &SoloModeManager::click_Reset);
}

void SoloModeManager::start() {
    // The first instance to start takes the slot; another one leaves it alone as long as that
    // reference holds.
    if (!Instance) Instance = this;
    if (SoloModeEndgame) SoloModeEndgame->setActive(false);
    if (SoloModePauseGame) SoloModePauseGame->setActive(false);
}

void SoloModeManager::clickPause() {
    if (SoloModePauseGame) SoloModePauseGame->setActive(true);
    if (SoloModeEndgame) SoloModeEndgame->setActive(false);
    if (CanvasPlayer2) CanvasPlayer2->setActive(false);
}

void SoloModeManager::click_Resume() {
    if (SoloModePauseGame) SoloModePauseGame->setActive(false);
    if (guiMan) guiMan->click_UnPause();
    if (CanvasPlayer2) CanvasPlayer2->setActive(true);
}

void SoloModeManager::_OnEndGame(std::string numberPlayer) {
    // The number is joined in as text: "2" gives "player 2 win !".
    showEnd("player " + numberPlayer + " win !");
}

void SoloModeManager::_OnDraw() {
    showEnd("draw !");
}

void SoloModeManager::showEnd(const std::string& title) {
    if (txtTitle) txtTitle->text = title;
    if (SoloModeEndgame) SoloModeEndgame->setActive(true);
    if (SoloModePauseGame) SoloModePauseGame->setActive(false);
    if (CanvasPlayer2) CanvasPlayer2->setActive(false);
    if (GUIScreenSpace* hud = GUIScreenSpace::Instance.get()) {
        // These two belong to the HUD, and nothing in this class shows them again.
        if (hud->GUIPlay) hud->GUIPlay->setActive(false);
        // The result banner is wider than the end card: left up, it shows round the card's edges.
        if (hud->panelWin_Lose) hud->panelWin_Lose->gameObject().setActive(false);
    }
}

void SoloModeManager::click_Menu() {
    if (SoloModeEndgame) SoloModeEndgame->setActive(false);
    if (guiMan) guiMan->ToMainMenu();
}

void SoloModeManager::click_Retry() {
    if (SoloModeEndgame) SoloModeEndgame->setActive(false);
    if (guiMan) guiMan->click_Restart();
}

void SoloModeManager::click_Reset() {
    // Takes the retry path whole, so a reset also ends in guiMan->click_Restart.
    click_Retry();
}
