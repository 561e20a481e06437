// The pooled-enemy spawners: the farthest spawn point, endless replacements one real second
// after each death with the kill count on the HUD, and the wave level's win when its pool is
// spent.
#include "../fighter/FighterFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/match/EndlessModeManager.h"
#include "game/match/VikingSpawnEnemy.h"

#include <algorithm>
#include <functional>

using namespace engine;
using fighters::FighterTest;

namespace {

// Stages small fights in an engine and checks how the spawners replace the dead. A test places
// enemies, wakes a spawner whose fields are already filled in and steps real time; most then kill
// through `HealthScript::death` and compare the spawner's `count` with the enemies still alive.
// The endless spawner needs a first step of more than one second, because it brings nobody in
// before that. `VikingSpawnEnemy::Instance` is static, so it is cleared on both sides of a test,
// and tests that loop over cases rebuild the whole fixture for each one.
struct Spawners : FighterTest {
    std::vector<GameObject*> placed;
    GUIScreenSpace* hud = nullptr;
    Text* kills = nullptr;

    void SetUp() override {
        FighterTest::SetUp();
        VikingSpawnEnemy::Instance = nullptr;
        GameObject& ui = eng->activeScene().createObject("HUD");
        hud = &ui.addComponent<GUIScreenSpace>();
        kills = &eng->activeScene().createObject("txtTime", &ui.transform()).addComponent<Text>();
        hud->txtTime = kills;
        GUIScreenSpace::Instance = hud;
    }
    void TearDown() override {
        VikingSpawnEnemy::Instance = nullptr;
        FighterTest::TearDown();
    }

    Transform& point(float x, float y) {
        Transform& t = eng->activeScene().createObject("Spawn").transform();
        t.setPosition({x, y, 0});
        return t;
    }
    void place(int n, bool endless) {
        for (int i = 0; i < n; ++i) {
            // Three enemies stand at x = -3, 0 and 3; a single one stands at -3, clear of the
            // arena centre where a newcomer may appear.
            GameObject& f = spawn("fighters/enemy_basic", {float(3 * i - 3), -2});
            f.getComponent<HealthScript>()->endlessMode = endless;
            placed.push_back(&f);
        }
    }
    /// A spawner with one template and two spawn points; `edit` may change it before it wakes.
    template <class T> T& spawner(int pool, const std::function<void(T&)>& edit = {}) {
        GameObject& go = eng->activeScene().createObject(T::staticTypeName());
        // The object stays inactive until its fields are filled, so the component does not wake
        // with an empty pool or without spawn points. `edit` runs after the defaults and can take
        // them away again.
        go.setActive(false);
        T& s = go.template addComponent<T>();
        s.enemies = {Prefab::load("fighters/enemy_basic")};
        s.maxEnemy = pool;
        s.posSpawn = {&point(-8, 0), &point(8, 0)};
        if (edit) edit(s);
        go.setActive(true);
        return s;
    }
    // Being active is not enough to count as alive: a fighter whose `deathed` is set is left out
    // even while its object is still active.
    int activeEnemies() const {
        int n = 0;
        for (GameObject* go : engine::findAllWithTag("Enemy"))
            n += go->activeInHierarchy() && !go->getComponent<HealthScript>()->deathed;
        return n;
    }
};

// Seen from x = 0 the points lie 5, 9 and 9 away. The one at 9 comes before the one at -9, so
// index 1 wins and the equal distance after it does not displace it.
TEST(SpawnPoint, TheFarthestWinsAndTheFirstOfEqualDistances) {
    Engine eng;
    GameObject& go = eng.activeScene().createObject("S");
    auto& s = go.addComponent<EndlessModeManager>();
    for (float x : {5.f, 9.f, -9.f}) {
        Transform& t = eng.activeScene().createObject("P").transform();
        t.setPosition({x, 0, 0});
        s.posSpawn.emplace_back(&t);
    }
    EXPECT_EQ(s.positionSpwan({0, 0, 0}).x, 9.f);
    EXPECT_EQ(s.indexMax, 1);
    s.posSpawn.clear();
    // Asking from (3, 3) shows that the fallback is a fixed place and not the position passed in.
    EXPECT_EQ(s.positionSpwan({3, 3, 0}).x, 0.f) << "no spawn point: the arena centre";
}

TEST_F(Spawners, EndlessReplacesEachDeathAfterOneSecondAndCountsOnTheHud) {
    place(2, true);
    GUIManager& match = eng->activeScene().createObject("Match").addComponent<GUIManager>();
    match.EndlessMode = true; // the HUD shows kills, not the fight's seconds
    GUIManager::Instance = &match;
    EndlessModeManager& endless = spawner<EndlessModeManager>(3);
    eng->stepRealSeconds(1.1);
    ASSERT_FALSE(endless.blocked);
    ASSERT_EQ(activeEnemies(), 2);

    for (int kill = 1; kill <= 2; ++kill) {
        placed[kill - 1]->getComponent<HealthScript>()->death();
        // The waits of 0.9 and 0.2 seconds put the replacement between 0.9 and 1.1 seconds after
        // the death; the count must not have moved at the first check.
        eng->stepRealSeconds(0.9);
        EXPECT_EQ(endless.count, kill - 1) << "not before a second";
        eng->stepRealSeconds(0.2);
        EXPECT_EQ(endless.count, kill);
        EXPECT_EQ(kills->text, " " + std::to_string(kill));
        EXPECT_EQ(activeEnemies(), 2) << "the number of living enemies stays the same";
    }
}

// With a pool of 1 and three kills, `count` has to reach 3: it tells how many newcomers came in
// and is not capped by the pool size.
TEST_F(Spawners, EndlessGoesOnPastItsPool) {
    place(1, true);
    EndlessModeManager& endless = spawner<EndlessModeManager>(1);
    eng->stepRealSeconds(1.1);
    for (int kill = 1; kill <= 3; ++kill) {
        // After the first kill the living enemy is a newcomer that `placed` does not hold, so each
        // round looks for its victim by tag.
        GameObject* victim = nullptr;
        for (GameObject* go : engine::findAllWithTag("Enemy"))
            if (go->activeInHierarchy() && !go->getComponent<HealthScript>()->deathed) victim = go;
        ASSERT_NE(victim, nullptr) << "kill " << kill;
        victim->getComponent<HealthScript>()->death();
        eng->stepRealSeconds(1.2);
        EXPECT_EQ(endless.count, kill);
        EXPECT_EQ(activeEnemies(), 1);
    }
}

TEST_F(Spawners, ANewcomerJoinsTheCamerasTargetsWithoutTheOthersBeingForgotten) {
    place(3, true);
    CameraScript& cam = manager<CameraScript>();
    EndlessModeManager& endless = spawner<EndlessModeManager>(3);
    eng->stepRealSeconds(1.1);
    placed[0]->getComponent<HealthScript>()->death();
    eng->stepRealSeconds(1.2);
    ASSERT_EQ(endless.count, 1);
    std::vector<Transform*> followed;
    for (auto& t : cam.enemiesTrans)
        if (t) followed.push_back(t.get());
    EXPECT_EQ(followed.size(), 3u) << "two placed enemies still fighting and the newcomer";
    // `placed[0]` is the one killed, so only the other two are looked for. The camera's list holds
    // a fighter's `CenterPoint` child, not its root transform.
    for (int i : {1, 2}) {
        Transform* centre = placed[i]->transform().findDeep("CenterPoint");
        EXPECT_NE(std::find(followed.begin(), followed.end(), centre), followed.end()) << "placed enemy " << i;
    }
}

// A broken endless set-up says what is wrong once and the match goes on: an empty pool spawns
// nobody, a scene without spawn points brings newcomers in at the arena centre.
TEST_F(Spawners, ABrokenEndlessSetUpLogsOneLineAndStaysPlayable) {
    struct Case {
        const char* what;
        std::function<void(EndlessModeManager&)> edit;
        const char* logged;
        // The only placed enemy dies, so whoever is alive afterwards was brought in; the same
        // number is therefore expected of `count`.
        int aliveAfterKill;
    };
    const Case cases[] = {
        {"no templates", [](EndlessModeManager& s) { s.enemies.clear(); }, "the enemy pool is empty", 0},
        {"a pool of 0", [](EndlessModeManager& s) { s.maxEnemy = 0; }, "the enemy pool is empty", 0},
        {"no spawn point", [](EndlessModeManager& s) { s.posSpawn.clear(); }, "enemies come in at the arena centre",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run `SetUp` for the first case, so each round tears down
        // before it sets up, and the last case is left for the framework to tear down.
        TearDown();
        // These pointers belong to the scene just torn down; if they stayed, `placed[0]` below
        // would be an enemy of the previous case.
        placed.clear();
        SetUp();
        place(1, true);
        // The capture starts before the spawner wakes, so that a line logged on waking is counted
        // too.
        engine::log::LogCapture log;
        EndlessModeManager& endless = spawner<EndlessModeManager>(2, c.edit);
        eng->stepRealSeconds(1.1);
        int lines = 0;
        for (const std::string& l : log.lines())
            lines += l.find("EndlessModeManager") != std::string::npos;
        EXPECT_EQ(lines, 1);
        EXPECT_TRUE(log.contains(c.logged));
        placed[0]->getComponent<HealthScript>()->death();
        eng->stepRealSeconds(1.5);
        EXPECT_EQ(activeEnemies(), c.aliveAfterKill);
        EXPECT_EQ(endless.count, c.aliveAfterKill);
        EXPECT_FALSE(BadLogic::win) << "endless mode has no win";
        if (c.aliveAfterKill) {
            for (GameObject* go : engine::findAllWithTag("Enemy"))
                if (go->activeInHierarchy() && !go->getComponent<HealthScript>()->deathed) {
                    // The newcomer has been in the fight for about half a second by now, hence a
                    // tolerance of one unit.
                    EXPECT_NEAR(go->transform().position().x, 0.f, 1.f) << "the arena centre";
                }
        }
    }
}

TEST_F(Spawners, AWaveLevelKillsFiveThenWinsButNotAfterALoss) {
    for (bool lostFirst : {false, true}) {
        SCOPED_TRACE(lostFirst ? "after a loss" : "no loss");
        TearDown();
        placed.clear();
        SetUp();
        place(3, false);
        auto& roster = eng->activeScene().createObject("Roster").addComponent<EnemiesManager>();
        roster.SpawnSmooth = true;
        VikingSpawnEnemy& wave = spawner<VikingSpawnEnemy>(2);
        eng->stepRealSeconds(1.1);
        ASSERT_EQ(roster.numTotalEnemy, 3);
        if (lostFirst) BadLogic::lose = true;

        int killed = 0;
        // The limit is one above the five expected, so a sixth enemy would show up as a wrong
        // count, while an endless supply could not hang the test.
        while (killed < 6) {
            GameObject* victim = nullptr;
            for (GameObject* go : engine::findAllWithTag("Enemy"))
                if (go->activeInHierarchy() && !go->getComponent<HealthScript>()->deathed) victim = go;
            if (!victim) break;
            victim->getComponent<HealthScript>()->death();
            ++killed;
            // Wave newcomers must come much sooner than endless ones: if they took a second,
            // nobody would be alive 0.1 seconds after the third kill and the loop would stop at 3.
            eng->stepRealSeconds(0.1);
        }
        EXPECT_EQ(killed, 5) << "three placed and two pooled";
        EXPECT_EQ(wave.count, 2);
        EXPECT_EQ(BadLogic::win, !lostFirst);
    }
}

} // namespace

// For its first real second an endless spawner brings nobody in, whatever asks; from then on
// every request brings one enemy.
TEST_F(Spawners, EndlessBringsNobodyInForItsFirstSecond) {
    place(1, true);
    EndlessModeManager& endless = spawner<EndlessModeManager>(3);
    struct Step {
        double at; ///< real seconds since the spawner started
        int count; ///< enemies brought in after a request then
    };
    // The times are absolute and the loop steps by the difference, for example 0.1 seconds from
    // 0.95 to 1.05. Requests made while blocked are dropped, not saved up: the fourth request
    // gives a count of 1, not 4.
    const Step steps[] = {{0.0, 0}, {0.5, 0}, {0.95, 0}, {1.05, 1}, {1.5, 2}};
    double now = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        eng->stepRealSeconds(s.at - now);
        now = s.at;
        EXPECT_EQ(endless.blocked, s.at < 1.0);
        // The request is made directly and nobody dies in this test, so no replacement can disturb
        // the count.
        endless._GetEnemy({0, 0, 0});
        EXPECT_EQ(endless.count, s.count);
    }
    EXPECT_EQ(activeEnemies(), 3) << "the one placed and the two brought in";
}
