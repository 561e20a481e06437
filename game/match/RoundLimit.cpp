#include "game/match/RoundLimit.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Text.h"
#include "game/fighter/HealthScript.h"
#include "game/match/EnemiesManager.h"
#include "game/match/GUIManager.h"
#include "game/match/GUIScreenSpace.h"
#include "game/match/MatchStats.h"
#include "game/state/BadLogic.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(RoundLimit)

void RoundLimit::reflect(engine::Fields& f) {
    f("seconds", seconds);
    // Long enough for every level's time mission, short enough that no fight drags on.
    f.range("seconds", 30, 150);
    f("warnSeconds", warnSeconds);
    f.range("warnSeconds", 0, 30);
    f("warnColor", warnColor);
    f("bannerSeconds", bannerSeconds);
    f.range("bannerSeconds", 0, 5);
    f("timeUpText", timeUpText);
    f("drawText", drawText);
    f("winLead", winLead);
    f.range("winLead", 0, 1);
    f("infoWin", infoWin);
    f("infoLose", infoLose);
    f("infoWinText", infoWinText);
    f("infoLoseText", infoLoseText);
    f("infoCloseText", infoCloseText);
    f("reviveButton", reviveButton);
}

RoundLimit::Result RoundLimit::decide(Share player, Share others, bool twoPlayer, int blowsOne, int blowsTwo,
                                      float lead) {
    // Shares compared as fractions without rounding: left_p / full_p against left_o / full_o.
    // A side with no health at all has a share of nothing.
    const int64_t p = player.full > 0 ? player.left * std::max<int64_t>(others.full, 1) : 0;
    const int64_t o = others.full > 0 ? others.left * std::max<int64_t>(player.full, 1) : 0;
    if (!twoPlayer && lead > 0.f) {
        // The lead over both denominators: p − o against lead × full_p × full_o.
        const double scale = static_cast<double>(std::max<int64_t>(player.full, 1)) * std::max<int64_t>(others.full, 1);
        return static_cast<double>(p - o) >= static_cast<double>(lead) * scale ? Result::Won : Result::Lost;
    }
    if (p > o) return Result::Won;
    if (p < o || !twoPlayer) return Result::Lost;
    if (blowsOne != blowsTwo) return blowsOne > blowsTwo ? Result::Won : Result::Lost;
    return Result::Draw;
}

void RoundLimit::takeRoster() {
    // Inactive fighters count too: a wave spawner's pooled enemies wait deactivated until they
    // come in, and they are part of the side the player has to beat.
    engine::Engine::current().forEachLiveObject([&](engine::GameObject& go) {
        HealthScript* h = go.getComponent<HealthScript>();
        if (!h || h->isBeingDestroyed()) return;
        const int id = h->instanceId();
        for (const Entry& e : m_roster)
            if (e.id == id) return;
        m_roster.push_back({h, id, h->health});
    });
    m_rosterTaken = true;
}

void RoundLimit::update() {
    const GUIManager* match = GUIManager::Instance.get();
    if (match && match->EndlessMode) return; // an endless run ends with the player's fall
    GUIScreenSpace* hud = GUIScreenSpace::Instance.get();
    if (!m_clockShown) {
        // Two players have a clock to watch now; its box is hidden by default in their arenas.
        m_clockShown = true;
        if (match && match->TwoPlayerSolo && hud) hud->showClock(true);
    }
    if (BadLogic::win || BadLogic::lose || BadLogic::timeUp || BadLogic::pause) return;
    if (!m_rosterTaken) takeRoster();
    float clock = 0;
    if (hud) {
        clock = hud->timer;
    } else {
        m_ownClock += engine::Time::deltaTime;
        clock = m_ownClock;
    }
    if (!m_warned && clock >= seconds - warnSeconds) warn();
    if (clock >= seconds) timeUp();
}

void RoundLimit::warn() {
    m_warned = true;
    GUIScreenSpace* hud = GUIScreenSpace::Instance.get();
    engine::Text* clock = hud ? hud->txtTime.get() : nullptr;
    if (!clock) return;
    clock->color = warnColor;
    if (auto* pulse = clock->getComponent<engine::Animation>()) pulse->restart();
}

void RoundLimit::timeUp() {
    takeRoster(); // fighters that came in since the fight began
    Share player, others;
    for (Entry& e : m_roster) {
        HealthScript* h = e.health.get();
        if (h) e.full = h->health;
        if (e.full <= 0) continue;
        const int left = h && !h->deathed ? std::clamp(h->health - h->dame, 0, h->health) : 0;
        // A fighter already gone counts on the other side: the player's own fighter is alive,
        // or the match would be lost already.
        Share& side = h && h->isPlayer ? player : others;
        side.left += left;
        side.full += e.full;
    }
    const GUIManager* match = GUIManager::Instance.get();
    const bool twoPlayer = match && match->TwoPlayerSolo;
    m_result = decide(player, others, twoPlayer, MatchStats::blowsDealt, MatchStats::blowsTaken, winLead);
    const bool close = m_result == Result::Lost && decide(player, others, twoPlayer, 0, 0) == Result::Won;

    // The flags go up at once: the clock stops where the round ended, and a blow that lands
    // while the banners show changes nothing.
    BadLogic::timeUp = true;
    BadLogic::win = m_result == Result::Won;
    BadLogic::lose = m_result == Result::Lost;
    GUIScreenSpace* hud = GUIScreenSpace::Instance.get();
    if (hud) {
        hud->timer = std::min(hud->timer, seconds);
        hud->setTextTime(static_cast<int>(hud->timer));
        if (engine::Text* t = hud->txtTime.get())
            if (auto* pulse = t->getComponent<engine::Animation>()) {
                pulse->sample(0);
                pulse->stop();
            }
        if (hud->btnPause) hud->btnPause->setActive(false);
    }
    if (engine::Text* t = infoWin.get()) t->text = infoWinText;
    if (engine::Text* t = infoLose.get()) t->text = close ? infoCloseText : infoLoseText;
    if (engine::GameObject* b = reviveButton.get()) b->setActive(false);
    startRoutine(announce());
}

engine::Routine RoundLimit::announce() {
    if (GUIScreenSpace* hud = GUIScreenSpace::Instance.get()) hud->setTextOnWin_Lose(timeUpText);
    co_await engine::waitRealSeconds(bannerSeconds);
    // The same roads a win or a loss takes otherwise: the roster's win banner, the player's
    // game-over banner, each five real seconds before the end panel.
    if (m_result == Result::Won) {
        if (EnemiesManager* roster = EnemiesManager::Instance.get()) {
            roster->startRoutine(roster->delayOnWin());
            co_return;
        }
    } else if (m_result == Result::Lost) {
        HealthScript* player = nullptr;
        for (const Entry& e : m_roster)
            if (HealthScript* h = e.health.get(); h && h->isPlayer) player = h;
        if (player) {
            player->startRoutine(player->delayGameover());
            co_return;
        }
    }
    // A draw (two players only), or a scene without a roster or a player: the banner and the
    // end here.
    GUIScreenSpace* hud = GUIScreenSpace::Instance.get();
    if (hud)
        hud->setTextOnWin_Lose(m_result == Result::Won    ? "WIN!"
                               : m_result == Result::Lost ? "LOSE!"
                                                          : drawText);
    co_await engine::waitRealSeconds(5.f);
    GUIManager* gm = GUIManager::Instance.get();
    if (!gm) co_return;
    if (m_result == Result::Won)
        gm->OnCompleted();
    else if (m_result == Result::Lost)
        gm->OnLose();
    else
        gm->OnDraw();
}
