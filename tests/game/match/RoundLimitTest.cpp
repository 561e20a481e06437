// The round limit: a fight whose clock reaches the limit shows "TIME UP!", is decided on the
// health left and ends through the normal win or loss (banner, five real seconds, end panel,
// missions); and the HUD line that tells a player lying still how to get up.
#include "engine/assets/ContentProblems.h"
#include "engine/assets/Documents.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/ScriptedPlay.h"
#include "game/fighter/HealthScript.h"
#include "game/match/GUIScreenSpace.h"
#include "game/match/GetUpHint.h"
#include "game/match/HeadlessSession.h"
#include "game/match/MatchRunner.h"
#include "game/match/RoundLimit.h"
#include "game/movement/PlayerMovement.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/state/BadLogic.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Result = RoundLimit::Result;

// A level rig with a 30-second round, a floor, the player and two enemies without minds of their
// own, far apart: nobody lands a blow, so the health left is what the test makes it.
const char* kTimedScene = R"json({"objects": [
  {"prefab": "match/level_rig", "set": {"RoundLimit.seconds": 30}},
  {"name": "EnemiesManager", "components": {"EnemiesManager": {}}},
  {"name": "Ground", "tag": "platform", "position": [0, -13],
   "components": {"BoxCollider2D": {"size": [60, 2]}}},
  {"prefab": "fighters/player", "name": "Player", "position": [-18, -3],
   "components": {"PlayerMovement": {"movement": "@"}}},
  {"prefab": "fighters/enemy_basic", "name": "Enemy", "position": [10, -3]},
  {"prefab": "fighters/enemy_basic", "name": "Enemy (1)", "position": [22, -3]}
]})json";

MatchRunOptions timedMatch(std::function<bool(engine::Engine&)> afterFrame, double seconds = 60) {
    MatchRunOptions o;
    o.scene = "Timed";
    o.seed = 3;
    o.seconds = seconds;
    o.trackBounds = false;
    o.loadContent = [](engine::Engine& e, const std::filesystem::path& dir) {
        if (!HeadlessSession::loadContentFolder(e, dir)) return false;
        e.scenes().registerScene("Timed", [](engine::Scene& s) {
            engine::ContentProblems problems;
            const bool ok = engine::buildSceneDocument(nlohmann::ordered_json::parse(kTimedScene),
                                                       "Timed.json", s, problems);
            EXPECT_TRUE(ok) << (problems.lines().empty() ? "" : problems.lines().front());
            return ok;
        });
        return true;
    };
    o.afterFrame = std::move(afterFrame);
    return o;
}

HealthScript* fighterHealth(const char* name) {
    engine::GameObject* go = engine::Engine::current().find(name);
    return go ? go->getComponent<HealthScript>() : nullptr;
}

} // namespace

TEST(RoundLimit, DecidesOnTheShareOfHealthLeft) {
    struct Case {
        const char* what;
        RoundLimit::Share player, others;
        bool twoPlayer;
        int blowsOne, blowsTwo;
        Result expected;
        float lead = 0.f;
    };
    const Case cases[] = {
        {"more left than the enemies together", {60, 100}, {50, 200}, false, 0, 0, Result::Won},
        {"a lead of a quarter wins when a quarter is asked", {75, 100}, {50, 100}, false, 0, 0, Result::Won, 0.25f},
        {"a scratch ahead is no win when a lead is asked", {100, 100}, {58, 60}, false, 9, 0, Result::Lost, 0.25f},
        {"the lead is on exact shares", {2, 3}, {416, 1000}, false, 0, 0, Result::Won, 0.25f},
        {"two players: any lead wins whatever is asked", {60, 100}, {50, 100}, true, 0, 0, Result::Won, 0.25f},
        {"less left", {20, 100}, {150, 200}, false, 9, 0, Result::Lost},
        {"an equal share loses a level", {50, 100}, {100, 200}, false, 5, 0, Result::Lost},
        {"shares compared exactly, not in whole per cent", {1, 3}, {333, 1000}, false, 0, 0, Result::Won},
        {"two players, equal share: more blows landed wins", {50, 100}, {40, 80}, true, 7, 3, Result::Won},
        {"two players, equal share: fewer blows loses", {50, 100}, {40, 80}, true, 2, 3, Result::Lost},
        {"two players, equal share and blows: a draw", {100, 100}, {80, 80}, true, 0, 0, Result::Draw},
        {"two players, the health decides before the blows", {30, 100}, {50, 80}, true, 9, 0, Result::Lost},
        {"no enemy health at all", {10, 100}, {0, 0}, false, 0, 0, Result::Won},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundLimit::decide(c.player, c.others, c.twoPlayer, c.blowsOne, c.blowsTwo, c.lead), c.expected)
            << c.what;
}

TEST(RoundLimit, ARoundOutOfTimeEndsThroughTheNormalWinOrLoss) {
    struct Case {
        const char* what;
        int playerHurt;       ///< per cent of the player's health taken
        int enemyHurt[2];     ///< per cent of each enemy's (100: it dies)
        const char* outcome;
        const char* banner;   ///< the result banner after "TIME UP!"
        int stars;
        int kills;
    };
    const Case cases[] = {
        // "Kill all enemies" is not met by a round won on time; "no booster" and "> 30% health
        // left" are.
        {"nobody hurt: an equal share is a loss", 0, {0, 0}, "lost", "LOSE!", 0, 0},
        {"the enemies worse off", 0, {50, 50}, "won", "WIN!", 2, 0},
        {"one enemy down, one whole, the player at 40%", 60, {100, 0}, "lost", "LOSE!", 0, 1},
        {"one enemy down, one whole, the player at 60%: not a quarter ahead", 40, {100, 0}, "lost", "LOSE!", 0, 1},
        {"one enemy down, one whole, the player at 80%", 20, {100, 0}, "won", "WIN!", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool hurt = false;
        double fightStartReal = -1, timeUpReal = -1;
        bool reviveShownAfterTimeUp = true;
        std::vector<std::string> banners;
        const MatchRunOptions o = timedMatch([&](engine::Engine& e) {
            GUIScreenSpace* hud = GUIScreenSpace::Instance.get();
            if (!hud) return true;
            if (fightStartReal < 0 && !BadLogic::pause) fightStartReal = e.clock().now();
            if (!hurt && hud->timer > 1.f) {
                hurt = true;
                HealthScript* p = fighterHealth("Player");
                HealthScript* a = fighterHealth("Enemy");
                HealthScript* b = fighterHealth("Enemy (1)");
                EXPECT_TRUE(p && a && b);
                if (!p || !a || !b) return false;
                p->changeHealth(p->health * c.playerHurt / 100);
                a->changeHealth(a->health * c.enemyHurt[0] / 100);
                b->changeHealth(b->health * c.enemyHurt[1] / 100);
            }
            if (banners.empty() || banners.back() != hud->resultText)
                if (!hud->resultText.empty()) banners.push_back(hud->resultText);
            if (BadLogic::timeUp && timeUpReal < 0) {
                timeUpReal = e.clock().now();
                engine::GameObject* revive =
                    engine::scripted::findObject("/GUIManager/CanvasPanels/EndPanel/Card/Normal/TitleLose/BtnRevive");
                reviveShownAfterTimeUp = revive && revive->activeSelf();
            }
            return true;
        });
        const MatchResult r = runMatch(o);
        ASSERT_TRUE(r.ok) << r.error;
        SCOPED_TRACE(r.toJsonLine());
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_TRUE(r.timeUp);
        EXPECT_NEAR(r.fightSeconds, 30.0, 1e-4) << "the clock stops at the limit";
        EXPECT_EQ(r.stars, c.stars);
        EXPECT_EQ(r.kills, c.kills);
        EXPECT_EQ(banners, (std::vector<std::string>{"TIME UP!", c.banner}));
        EXPECT_FALSE(reviveShownAfterTimeUp) << "a revive cannot give back the time";
        // The fight clock runs on game time (a death's slow motion stretches it in real time);
        // the end panel comes 1.5 real seconds of "TIME UP!" and the usual 5 of result banner
        // after the limit.
        EXPECT_GE(timeUpReal - fightStartReal, 30.0 - 0.05);
        EXPECT_LT(timeUpReal - fightStartReal, 31.0);
        EXPECT_NEAR(r.realSeconds - timeUpReal, 6.5, 0.1);
    }
}

TEST(GetUpHint, ShowsWhenThePlayerLiesStillAndGoesWithTheFirstSteering) {
    // The player stands idle first (no hint: standing needs no help), is knocked flat, lies
    // there without steering (the hint shows), then steers (it goes at once).
    const float knockAt = 4.f;
    double shownAt = -1, steerAt = -1, hiddenAt = -1;
    bool knocked = false;
    const MatchRunOptions o = timedMatch(
        [&](engine::Engine&) {
            GUIScreenSpace* hud = GUIScreenSpace::Instance.get();
            GetUpHint* hint = hud ? hud->getComponent<GetUpHint>() : nullptr;
            PlayerMovement* player = PlayerMovement::Instance.get();
            if (!hint || !hint->hint || !player) return true;
            const float clock = hud->timer;
            const bool on = hint->hint->activeInHierarchy();
            EXPECT_EQ(on, hint->showing());
            if (on && shownAt < 0) shownAt = clock;
            if (!knocked && clock >= knockAt) {
                // A blow from the side at head height, as an enemy's would.
                knocked = true;
                for (auto* rb : player->gameObject().getComponentsInChildren<engine::Rigidbody2D>())
                    if (rb->position().y > -6.f) rb->addForce({rb->mass() * 25.f, 0}, engine::ForceMode2D::Impulse);
            }
            if (shownAt >= 0 && steerAt < 0 && clock > shownAt + 1) {
                engine::Input::instance().setAxisOverride("Horizontal", 1.f);
                steerAt = clock;
            } else if (steerAt >= 0 && !on && hiddenAt < 0) {
                hiddenAt = clock;
            }
            return hiddenAt < 0 || clock < hiddenAt + 1;
        },
        40);
    const MatchResult r = runMatch(o);
    engine::Input::instance().setAxisOverride("Horizontal", 0.f);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_GE(shownAt, 0) << "the hint never showed for a player lying still";
    EXPECT_GE(shownAt, knockAt + 2.0) << "not while standing, nor before two seconds of lying still";
    EXPECT_LT(shownAt, knockAt + 9.0);
    ASSERT_GE(hiddenAt, 0) << "steering did not take the hint away";
    EXPECT_LT(hiddenAt - steerAt, 0.1);
}
