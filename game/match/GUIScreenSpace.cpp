/*
 * Drives the in-match HUD from the hidden state before a fight to the result banner. awake and
 * start hide what must wait and adapt the labels to the mode, then startCountReady reveals the
 * play group and runs the countdown routine, which ends by handing the fight to GUIManager and
 * showing the pause button. From then on update advances the clock, stopping while any of the
 * BadLogic flags for win, loss, pause or time up is set. Labels and panels are optional
 * references, tested before use, so a scene may leave some of them unset.
 */
#include "game/match/GUIScreenSpace.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/camera/SlowMotionScript.h"
#include "game/match/CountdownReadyEffect.h"
#include "game/match/GUIManager.h"
#include "game/menu/MusicManager.h"
#include "game/state/BadLogic.h"
#include "game/state/CoinManager.h"

#include <string>

ENGINE_REGISTER_COMPONENT(GUIScreenSpace)

void GUIScreenSpace::reflect(engine::Fields& f) {
    f("txtTime", txtTime);
    f("txtCoin", txtCoin);
    f("txtTitleTime", txtTitleTime);
    f("countdownready", countdownready);
    f("panelWin_Lose", panelWin_Lose);
    f("GUIPlay", GUIPlay);
    f("btnPause", btnPause);
    f("CanvasPlayerSecond", CanvasPlayerSecond);
    f("canvasJoyLeft", canvasJoyLeft);
    f("canvasJoyRight", canvasJoyRight);
    f("secondJoyLeft", secondJoyLeft);
    f("secondJoyRight", secondJoyRight);
    f.handler("clickPause", &GUIScreenSpace::clickPause);
    f.handler("startCountReady", &GUIScreenSpace::startCountReady);
}

void GUIScreenSpace::awake() {
    if (!Instance) Instance = this;
    timer = 0;
    // No real second equals -1, so the first counted frame writes " 0" instead of keeping the text
    // set in the scene.
    m_shownSeconds = -1;
    setCoin(CoinManager::coin);
    if (GUIPlay) GUIPlay->setActive(false);
    twoPlayer = static_cast<bool>(CanvasPlayerSecond);
    if (btnPause) btnPause->setActive(false);
}

void GUIScreenSpace::start() {
    endLessMode = GUIManager::Instance && GUIManager::Instance->EndlessMode;
    // Two players on one screen: no one player's coin balance, and no clock unless the round
    // has a limit (which shows it).
    if (GUIManager::Instance && GUIManager::Instance->TwoPlayerSolo) {
        showClock(false);
        showLabelBox(txtCoin.get(), false);
    }
    if (endLessMode) {
        showLabelBox(txtCoin.get(), false);
        // The clock counts kills here: its caption says so.
        if (txtTitleTime) txtTitleTime->text = "kill :";
    }
    if (twoPlayer && CanvasPlayerSecond) CanvasPlayerSecond->setActive(false);
}

void GUIScreenSpace::update() {
    // In endless mode the timer stays at 0 and the label is left to callers of setTextTime, so
    // seconds do not overwrite the kill count.
    if (endLessMode || BadLogic::win || BadLogic::lose || BadLogic::pause || BadLogic::timeUp) return;
    timer += engine::Time::deltaTime;
    // The clock shows whole seconds: its text changes once a second, not every frame.
    const int shown = static_cast<int>(timer);
    // The cast drops the fraction: at 12.98 the clock still reads 12, and the text is rewritten
    // once the timer reaches 13.
    if (shown != m_shownSeconds) {
        m_shownSeconds = shown;
        setTextTime(shown);
    }
}

void GUIScreenSpace::showLabelBox(engine::Text* label, bool on) {
    // A label's box (its backing pill and icon) goes with it; the HUD itself and the in-play
    // group stay.
    if (!label) return;
    engine::Transform* box = label->transform().parent();
    // A label placed directly under the HUD or the in-play group has no box of its own. Switching
    // its parent would take every other element along, so only the label is switched.
    if (!box || box == &transform() || (GUIPlay && box == &GUIPlay->transform())) box = &label->transform();
    box->gameObject().setActive(on);
}

void GUIScreenSpace::showClock(bool on) {
    showLabelBox(txtTime.get(), on);
}

void GUIScreenSpace::setTextTime(int value) {
    if (txtTime) txtTime->text = " " + std::to_string(value);
}

void GUIScreenSpace::setCoin(int value) {
    if (txtCoin) txtCoin->text = std::to_string(value);
}

void GUIScreenSpace::setTextOnWin_Lose(std::string text) {
    // Copied before the move below empties `text`, and kept even when there is no banner.
    resultText = text;
    if (panelWin_Lose) {
        panelWin_Lose->gameObject().setActive(true);
        panelWin_Lose->setText(std::move(text));
    }
}

void GUIScreenSpace::startCountReady() {
    if (countdownready) countdownready->gameObject().setActive(true);
    if (GUIPlay) GUIPlay->setActive(true);
    if (twoPlayer && CanvasPlayerSecond) CanvasPlayerSecond->setActive(true);
    startRoutine(delayCountdown());
}

engine::Routine GUIScreenSpace::delayCountdown() {
    for (const char* step : {"3", "2", "1", "GO!"}) {
        if (countdownready) countdownready->setText(step);
        // Real seconds, because game time may be frozen at scale 0 and a scaled wait would then
        // not end. Four steps make 4 seconds before the fight is handed over.
        co_await engine::waitRealSeconds(1);
    }
    if (MusicManager::Instance) MusicManager::Instance->playClipBG();
    if (SlowMotionScript::Instance) SlowMotionScript::Instance->camstart = false;
    if (countdownready) {
        if (countdownready->txtNumber) countdownready->txtNumber->gameObject().setActive(false);
        countdownready->gameObject().setActive(false);
    }
    if (GUIManager::Instance) GUIManager::Instance->offReady();
    // Shown last, so the button cannot pause a fight that offReady has not yet started.
    if (btnPause) btnPause->setActive(true);
}

void GUIScreenSpace::clickPause() {
    if (GUIManager::Instance) GUIManager::Instance->click_Pause();
}

void GUIScreenSpace::changeToLeft(bool state) {
    // Without a left layout nothing is switched, the second player's layouts included.
    if (!canvasJoyLeft) return;
    canvasJoyLeft->setActive(state);
    if (canvasJoyRight) canvasJoyRight->setActive(!state);
    // A second player on the same screen takes the half the first one leaves free.
    if (secondJoyLeft) secondJoyLeft->setActive(!state);
    if (secondJoyRight) secondJoyRight->setActive(state);
}
