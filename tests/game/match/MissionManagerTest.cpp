// Missions of a campaign level: the three lines, their judging at the end of a match, the stored
// keys and star value, and the star coins of a replay.
#include "game/match/MissionManager.h"
#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/fighter/HealthScript.h"
#include "game/match/BoosterManager.h"
#include "game/match/EnemiesManager.h"
#include "game/match/GUIScreenSpace.h"
#include "game/match/LoadInfoMission.h"
#include "game/match/MissionScript.h"
#include "game/movement/PlayerMovement.h"
#include "game/state/BadLogic.h"
#include "game/state/CoinManager.h"
#include "game/state/RAMMode.h"

#include <gtest/gtest.h>

#include <memory>

using engine::GameObject;

namespace {

struct Missions : ::testing::Test {
    std::unique_ptr<engine::Engine> eng;
    engine::SettingsStore store;
    HealthScript* health = nullptr;
    GUIScreenSpace* hud = nullptr;

    void SetUp() override {
        engine::SettingsStore::setInstance(&store);
        BadLogic::resetForTests();
        CoinManager::resetForTests();
        RAMMode::resetForTests();
        RAMMode::nameMode = "Classic";
        RAMMode::nameLevel = "2";
        RAMMode::replay = false;
        BoosterManager::UsedSkill = false;
        eng = std::make_unique<engine::Engine>();
        GameObject& player = eng->activeScene().createObject("Player");
        health = &player.addComponent<HealthScript>();
        health->health = 10;
        auto& input = player.addComponent<PlayerMovement>();
        input.healthPlayer = health;
        PlayerMovement::Instance = &input;
        GameObject& hudObj = eng->activeScene().createObject("HUD");
        hud = &hudObj.addComponent<GUIScreenSpace>();
        hud->txtCoin = &eng->activeScene().createObject("txtCoin", &hudObj.transform()).addComponent<engine::Text>();
        hud->setCoin(CoinManager::coin); // as the HUD shows the balance when it is created
        GUIScreenSpace::Instance = hud;
        EnemiesManager::Instance = &eng->activeScene().createObject("Roster").addComponent<EnemiesManager>();
    }
    void TearDown() override {
        eng.reset();
        MissionManager::Instance = nullptr;
        EnemiesManager::Instance = nullptr;
        GUIScreenSpace::Instance = nullptr;
        PlayerMovement::Instance = nullptr;
        engine::SettingsStore::setInstance(nullptr);
        BadLogic::resetForTests();
        CoinManager::resetForTests();
        RAMMode::resetForTests();
        BoosterManager::UsedSkill = false;
    }

    /// A mission manager with one on-screen list, created with the given third mission.
    MissionManager& manager(MISSION missC, float threshold, engine::Text** lineC = nullptr) {
        GameObject& root = eng->activeScene().createObject("Missions");
        root.setActive(false);
        auto& list =
            eng->activeScene().createObject("List", &root.transform()).addComponent<LoadInfoMission>();
        MissionScript* lines[3];
        for (int i = 0; i < 3; ++i) {
            GameObject& line = eng->activeScene().createObject("Line", &list.transform());
            lines[i] = &line.addComponent<MissionScript>();
            lines[i]->txtMission = &line.addComponent<engine::Text>();
        }
        list.missA = lines[0];
        list.missB = lines[1];
        list.missC = lines[2];
        if (lineC) *lineC = lines[2]->txtMission.get();
        auto& m = root.addComponent<MissionManager>();
        m.missC = missC;
        (missC == MISSION::HEALTH_LEFT ? m.rate_health_left : m.completeInSeconds) = threshold;
        m.loadInfo = {&list};
        root.setActive(true);
        return m;
    }

    void stored(int a, int b, int c) {
        store.setInt("Classic2MissionA", a);
        store.setInt("Classic2MissionB", b);
        store.setInt("Classic2MissionC", c);
    }
};

TEST_F(Missions, LinesShowTheThirdMissionsNumberInItsShortestForm) {
    engine::Text* line = nullptr;
    manager(MISSION::HEALTH_LEFT, 30, &line);
    EXPECT_EQ(line->text, "> 30% health left");
    MissionManager::Instance = nullptr;
    manager(MISSION::COMPLETE_IN, 12.5f, &line);
    EXPECT_EQ(line->text, "Complete in 12.5 seconds");
}

TEST_F(Missions, ALevelWithoutBoostersDoesNotInheritTheLastMatchsBoosterUse) {
    BoosterManager::UsedSkill = true; // used in the match before
    MissionManager& m = manager(MISSION::HEALTH_LEFT, 30);
    BadLogic::win = true;
    m._setAllMisssion(true, "Classic", "2");
    EXPECT_TRUE(m.b);
    EXPECT_EQ(store.getInt("Classic2MissionB"), 1);
}

// One row per case of a match's end: what was stored before, how it went, what is stored after.
struct EndCase {
    const char* name;
    int storedA, storedB, storedC, storedStars;
    bool replay, boosterUsed, win;
    int damage; // of 10 health
    MISSION missC;
    float threshold; // health percent or seconds
    float fightSeconds;
    int starsAfter; // stored "Classic2"
    int coinsAfter;
    bool aOut, bOut, cOut; // judged flags
    int storedBAfter;
};

class MissionEnd : public Missions, public ::testing::WithParamInterface<EndCase> {};

TEST_P(MissionEnd, JudgesStoresAndPays) {
    const EndCase& k = GetParam();
    stored(k.storedA, k.storedB, k.storedC);
    store.setInt("Classic2", k.storedStars);
    RAMMode::replay = k.replay;
    MissionManager& m = manager(k.missC, k.threshold);
    health->dame = k.damage;
    hud->timer = k.fightSeconds;
    BadLogic::win = k.win;
    BoosterManager::UsedSkill = k.boosterUsed;
    m._setAllMisssion(k.win, "Classic", "2");
    EXPECT_EQ(m.a, k.aOut);
    EXPECT_EQ(m.b, k.bOut);
    EXPECT_EQ(m.c, k.cOut);
    EXPECT_EQ(store.getInt("Classic2"), k.starsAfter);
    EXPECT_EQ(CoinManager::coin, k.coinsAfter);
    EXPECT_EQ(hud->txtCoin->text, std::to_string(k.coinsAfter)) << "the HUD's coin counter shows the balance";
    EXPECT_EQ(store.getInt("Classic2MissionB"), k.storedBAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissionEnd,
    ::testing::Values(
        // first win, no booster, 40 % left against 30: three stars, no star coins
        EndCase{"FirstWinThreeStars", 0, 0, 0, 4, false, false, true, 6, MISSION::HEALTH_LEFT, 30, 20, 3, 0,
                true, true, true, 1},
        // replay with a booster, A and C stored before: B fails, two stars kept, 20 coins
        EndCase{"ReplayWithBoosterTwoStars", 1, 0, 1, 2, true, true, true, 0, MISSION::HEALTH_LEFT, 30, 20, 2,
                20, true, false, true, 0},
        // replay with a booster, all three stored before: three stars, 30 coins
        EndCase{"ReplayAllStored", 1, 1, 1, 3, true, true, true, 0, MISSION::HEALTH_LEFT, 30, 20, 3, 30, true,
                true, true, 1},
        // exactly 30 % left against 30 fails the health mission
        EndCase{"HealthAtThresholdFails", 0, 0, 0, 4, false, false, true, 7, MISSION::HEALTH_LEFT, 30, 20, 2,
                0, true, true, false, 1},
        // a 15.4 s fight against a 15 s limit fails; a 12.5 s fight meets a 12.5 s limit
        EndCase{"TimeOverLimitFails", 0, 0, 0, 4, false, false, true, 0, MISSION::COMPLETE_IN, 15, 15.4f, 2,
                0, true, true, false, 1},
        EndCase{"TimeJudgedAsShown", 0, 0, 0, 4, false, false, true, 0, MISSION::COMPLETE_IN, 12.5f, 12.5f, 3,
                0, true, true, true, 1},
        // a loss on a never-won level ticks B but stores nothing and pays nothing
        EndCase{"LossStoresNothing", 0, 0, 0, 4, false, false, false, 10, MISSION::HEALTH_LEFT, 30, 20, 4, 0,
                false, true, false, 0},
        // an open level (4) is always replaced on a win, even by one star
        EndCase{"FourReplacedByOne", 0, 0, 0, 4, false, true, true, 9, MISSION::HEALTH_LEFT, 30, 20, 1, 0,
                true, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A lost match judges the missions for the end panel's ticks, but stores none of them, not even
// one it met (the third mission is often met at the moment of a loss: health left over a
// limit taken before the last blow, a fight still inside its time).
TEST_F(Missions, ALossStoresNoMissionItMet) {
    struct Case {
        const char* what;
        MISSION missC;
        float threshold;
        int damage;
        float seconds;
    };
    const Case cases[] = {
        {"health left over the limit", MISSION::HEALTH_LEFT, 30, 2, 20},
        {"inside the time limit", MISSION::COMPLETE_IN, 15, 10, 5},
        {"inside the time limit at its very end", MISSION::COMPLETE_IN, 15, 10, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.setInt("Classic2", 4);
        MissionManager::Instance = nullptr;
        MissionManager& m = manager(c.missC, c.threshold);
        health->dame = c.damage;
        hud->timer = c.seconds;
        BadLogic::win = false;
        BadLogic::lose = true;
        m._setAllMisssion(false, "Classic", "2");
        EXPECT_TRUE(m.c) << "met, and ticked on the end panel";
        EXPECT_TRUE(m.b);
        for (const char* key : {"Classic2MissionA", "Classic2MissionB", "Classic2MissionC"})
            EXPECT_EQ(store.getInt(key), 0) << key << " stored on a loss";
        EXPECT_EQ(store.getInt("Classic2"), 4);
        EXPECT_EQ(CoinManager::coin, 0);
    }
}

} // namespace
