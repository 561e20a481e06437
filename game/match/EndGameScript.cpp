/*
 * Switches the parts of the end panel to match the result: won, lost or endless game over. start
 * turns the panel's object off and the result methods do not turn it back on, so the caller has
 * to. Each result method sets both pages explicitly, so a result can follow a different one, such
 * as a win after a loss, without leaving the old page up.
 */
#include "game/match/EndGameScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/CountdownReadyEffect.h"
#include "game/match/EndlessModeManager.h"
#include "game/match/GUIScreenSpace.h"
#include "game/state/StoredCount.h"

#include <string>

ENGINE_REGISTER_COMPONENT(EndGameScript)

namespace {
void show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->setActive(on);
}

void hideHud() {
    if (GUIScreenSpace* hud = GUIScreenSpace::Instance.get()) {
        show(hud->GUIPlay, false);
        show(hud->btnPause, false);
        // The result banner has had its moment; the end panel says the same.
        if (hud->panelWin_Lose) hud->panelWin_Lose->gameObject().setActive(false);
    }
}
} // namespace

void EndGameScript::reflect(engine::Fields& f) {
    f("titleLose", titleLose);
    f("titleWin", titleWin);
    f("btnNextLevel", btnNextLevel);
    f("endgameNormal", endgameNormal);
    f("endLessModeGo", endLessModeGo);
    f("txtBestkill", txtBestkill);
    f("txtCurrentkill", txtCurrentkill);
    f("stars", stars);
}

void EndGameScript::start() {
    // The match controller shows the panel when it is enabled, so that it starts; it stays
    // hidden until the match ends.
    gameObject().setActive(false);
}

void EndGameScript::onWin() {
    hideHud();
    show(titleWin, true);
    show(titleLose, false);
    show(btnNextLevel, true);
    show(endgameNormal, true);
    show(endLessModeGo, false);
}

// With three stars and 2 earned, indexes 0 and 1 are filled and index 2 stays an outline. An
// earned count of 0 keeps the outlines, while -1 fills nothing and hides the slots. An empty entry
// is skipped but still uses up its index.
void EndGameScript::showStars(int earned) {
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::Image* star = stars[i].get();
        if (!star) continue;
        star->setEnabled(static_cast<int>(i) < earned);
        // The outline is the star's parent: a row without missions hides it too.
        if (engine::Transform* slot = star->transform().parent()) slot->gameObject().setActive(earned >= 0);
    }
}

void EndGameScript::_onLose(bool endlessMode) {
    hideHud();
    // The endless page returns early and leaves the titles and the next-level button untouched, as
    // they are set only for the normal page.
    if (endlessMode) {
        show(endgameNormal, false);
        show(endLessModeGo, true);
        getBestKill();
        return;
    }
    show(endgameNormal, true);
    show(endLessModeGo, false);
    show(titleLose, true);
    show(titleWin, false);
    show(btnNextLevel, false);
}

// With a stored best of 12, a count of 15 is saved and shown as both numbers; a count of 9 shows
// 12 and 9 and writes nothing. Without an endless manager the count is taken as 0.
void EndGameScript::getBestKill() {
    const int count = EndlessModeManager::Instance ? EndlessModeManager::Instance->count : 0;
    engine::SettingsStore& store = engine::SettingsStore::instance();
    int best = StoredCount::read("BESTKILL");
    if (best < count) {
        store.setInt("BESTKILL", count);
        store.save();
        best = count;
    }
    if (txtBestkill) txtBestkill->text = std::to_string(best);
    if (txtCurrentkill) txtCurrentkill->text = std::to_string(count);
}
