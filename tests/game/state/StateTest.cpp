/*
 * Runs the game's static state classes (RAMMode, BadLogic, CoinManager) and the save helpers
 * (SavedProgress, StoredCount) against a settings store held in memory. The fixture makes its
 * store the current SettingsStore and then resets the statics, so that a test starts from known
 * values whatever ran before it. A test writes raw keys or a mode catalogue, calls the static
 * functions, and then reads the result from the statics, from the store, or from both. Much of the
 * checking is about the edges: missing keys, negative counts, sums past INT_MAX and unknown modes.
 */
#include "engine/storage/SettingsStore.h"
#include "game/state/BadLogic.h"
#include "game/state/CoinManager.h"
#include "game/state/RAMMode.h"
#include "game/state/SavedProgress.h"
#include "game/state/StoredCount.h"

#include <gtest/gtest.h>

#include <climits>

using engine::SettingsStore;

namespace {
struct State : ::testing::Test {
    SettingsStore store; // in memory
    void SetUp() override {
        // Installed ahead of the resets, so that any settings access made during them would land
        // in this test's store.
        SettingsStore::setInstance(&store);
        RAMMode::resetForTests();
        BadLogic::resetForTests();
        CoinManager::resetForTests();
    }
    // The store dies with the fixture, so the current instance must not go on pointing at it.
    void TearDown() override { SettingsStore::setInstance(nullptr); }
};
} // namespace

TEST_F(State, StartUpValues) {
    EXPECT_EQ(RAMMode::nameMode, "Classic");
    EXPECT_EQ(RAMMode::nameLevel, "1");
    EXPECT_EQ(RAMMode::nameUI, "Classic");
    EXPECT_EQ(RAMMode::maxlevel, 0);
    EXPECT_TRUE(RAMMode::keyModeNext.empty());
    EXPECT_TRUE(RAMMode::replay);
    EXPECT_FLOAT_EQ(BadLogic::ranger, 0.8f);
    EXPECT_FLOAT_EQ(BadLogic::rangerMoveScript, 6.f);
    EXPECT_FLOAT_EQ(BadLogic::powerOfStick, 2000.f);
    EXPECT_FLOAT_EQ(BadLogic::speedVelocity, 0.f);
}

TEST_F(State, FirstLaunchWritesDefaultsAndASecondLaunchResetsNothing) {
    EXPECT_TRUE(SavedProgress::firstLaunchSetup(22, 12));
    EXPECT_EQ(store.getInt("FirstTimePlayGame"), 1);
    EXPECT_EQ(store.getInt("Classicunlocked"), 1);
    // A star value of 4 marks a level that is open but not yet won.
    EXPECT_EQ(store.getInt("Classic1"), 4);
    EXPECT_EQ(store.getInt("COIN"), 0);
    for (const char* k : {"BOOSTER_HEALTH", "BOOSTER_STRENGH", "BOOSTER_KILL"})
        EXPECT_EQ(store.getInt(k), 3) << k;
    EXPECT_EQ(store.getInt("MUSIC"), 1);
    EXPECT_EQ(store.getInt("SOUND"), 1);
    EXPECT_EQ(store.getInt("VIBRATION"), 0);
    EXPECT_EQ(store.getInt("DAYLATE"), 22);
    EXPECT_EQ(store.getInt("MONTHLATE"), 12);
    EXPECT_EQ(store.getInt("DAYCOUNT"), 1);
    EXPECT_FLOAT_EQ(store.getFloat("GAMESPEED"), 1.0f);
    EXPECT_FLOAT_EQ(BadLogic::speedVelocity, 1.0f);
    EXPECT_EQ(store.getInt("JOY_LEFT", 0), 0) << "missing means the joystick is on the left";

    // Both values differ from the defaults (0 coins, 3 boosters), so a second round of defaults
    // would show.
    store.setInt("COIN", 250);
    store.setInt("BOOSTER_KILL", 1);
    // The date differs from the first call's as well: DAYLATE staying 22 shows that a later launch
    // leaves the stored date alone.
    EXPECT_FALSE(SavedProgress::firstLaunchSetup(1, 1));
    EXPECT_EQ(store.getInt("BOOSTER_KILL"), 1);
    EXPECT_EQ(store.getInt("DAYLATE"), 22);
    EXPECT_EQ(CoinManager::coin, 250) << "the coins are loaded in both cases";
}

TEST_F(State, FirstLaunchKeepsCoinsEarnedBeforeTheMenuEverRan) {
    store.setInt("COIN", 60); // a fight scene started on its own paid a kill reward
    EXPECT_TRUE(SavedProgress::firstLaunchSetup(22, 12));
    EXPECT_EQ(store.getInt("COIN"), 60);
    EXPECT_EQ(CoinManager::coin, 60);
}

TEST_F(State, StarTotalsCountOpenLevelsAsZero) {
    std::vector<MODEINFO> modes{{"Classic", "Classic", 3}, {"Ninja", "Ninja", 2}};
    // Classic has levels 1 to 3 and adds up to 3 + 0 + 2 = 5, as the 4 of level 2 means open.
    // Ninja has an open level 1 and no key for level 2, so it gives 0.
    store.setInt("Classic1", 3);
    store.setInt("Classic2", 4);
    store.setInt("Classic3", 2);
    store.setInt("Ninja1", 4);
    EXPECT_EQ(SavedProgress::modeStars(modes[0]), 5);
    EXPECT_EQ(SavedProgress::modeStars(modes[1]), 0);
    EXPECT_EQ(SavedProgress::updateTotalStars(modes), 5);
    EXPECT_EQ(store.getInt("TOTALSTAR"), 5);

    // A damaged store with absurd star values saturates instead of overflowing.
    store.setInt("Ninja1", INT_MAX);
    // Two levels of INT_MAX overflow the sum within one mode, and adding Classic's 5 would
    // overflow the total, so both sums have to clamp.
    store.setInt("Ninja2", INT_MAX);
    EXPECT_EQ(SavedProgress::modeStars(modes[1]), INT_MAX);
    EXPECT_EQ(SavedProgress::updateTotalStars(modes), INT_MAX);
}

TEST_F(State, CatalogueLookupFallsBackToThePreviousResult) {
    RAMMode::CreateClould({{"Classic", "Classic", 10}, {"Ninja", "Ninja Mode", 8}});
    // This must be the first lookup after the reset, because a successful one leaves a result that
    // later unknown keys return.
    EXPECT_EQ(RAMMode::_MODEINFO("Nope").maxLevel, 0) << "no previous lookup: empty entry";
    EXPECT_EQ(RAMMode::_MODEINFO("Ninja").nameUI, "Ninja Mode");
    EXPECT_EQ(RAMMode::_MODEINFO("Nope").nameUI, "Ninja Mode");

    // The menu stores the catalogue again each time it starts (here in another order and with
    // other names): the previous result stays the entry that was found.
    RAMMode::CreateClould({{"Ninja", "Renamed", 3}, {"Classic", "Classic", 10}});
    // The old result has to survive by value: position 1 of the new catalogue is Classic, and
    // looking up Ninja again would give "Renamed" with 3 levels.
    EXPECT_EQ(RAMMode::_MODEINFO("Nope").nameUI, "Ninja Mode");
    EXPECT_EQ(RAMMode::_MODEINFO("Nope").maxLevel, 8);
    RAMMode::CreateClould({});
    EXPECT_EQ(RAMMode::_MODEINFO("Nope").keyMode, "Ninja") << "even an empty catalogue keeps it";
}

TEST_F(State, CoinsSaturateInsteadOfOverflowing) {
    CoinManager::coin = INT_MAX - 5;
    CoinManager::add(30);
    EXPECT_EQ(CoinManager::coin, INT_MAX);
    CoinManager::UpCoin();
    EXPECT_EQ(store.getInt("COIN"), INT_MAX);
    CoinManager::coin = 40;
    CoinManager::add(-30);
    EXPECT_EQ(CoinManager::coin, 10);
}

// A scene started without the menu plays as the level its name says, with that level's own
// stored stars deciding whether it is a replay (star coins); other scenes keep their own name.
TEST_F(State, ASceneStartedOnItsOwnPlaysAsTheLevelItsNameSays) {
    MODEINFO hazard;
    hazard.keyMode = "Hazard";
    hazard.nameUI = "Hazard Zone";
    hazard.maxLevel = 15;
    hazard.keyNext = "Brawl";
    // Only Hazard is in the catalogue, so the Classic scenes show what happens without an entry:
    // the mode's key serves as its UI name and the maximum level is 0.
    RAMMode::CreateClould({hazard});
    store.setInt("Hazard3", 2);
    store.setInt("Classic2", 4);
    struct Case {
        const char* scene;
        const char* mode;
        const char* level;
        const char* ui;
        bool replay;
        int maxLevel;
    };
    // A name is split only when a non-empty mode stands before the underscore and a level number
    // from 1 up after it. "Boss_0", "Boss_x1" and "_4" each break one part of that and stay whole,
    // with an empty level.
    const Case cases[] = {
        {"Hazard_3", "Hazard", "3", "Hazard Zone", true, 15}, // won before: a replay
        {"Classic_2", "Classic", "2", "Classic", false, 0},   // open, never won; no catalogue entry
        {"Classic_7", "Classic", "7", "Classic", false, 0},   // never reached
        {"Arena", "Arena", "", "Arena", false, 0},
        {"2 Player", "2 Player", "", "2 Player", false, 0},
        {"Boss_0", "Boss_0", "", "Boss_0", false, 0},
        {"Boss_x1", "Boss_x1", "", "Boss_x1", false, 0},
        {"_4", "_4", "", "_4", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Set before each call, so that finding it false afterwards proves the call cleared it.
        RAMMode::replayLevel = true;
        RAMMode::startedOnItsOwn(c.scene);
        EXPECT_EQ(RAMMode::nameMode, c.mode);
        EXPECT_EQ(RAMMode::nameLevel, c.level);
        EXPECT_EQ(RAMMode::nameUI, c.ui);
        EXPECT_EQ(RAMMode::replay, c.replay);
        EXPECT_EQ(RAMMode::maxlevel, c.maxLevel);
        EXPECT_FALSE(RAMMode::replayLevel);
    }
    // The loop ended on a scene with no catalogue entry, so Hazard is started again to see its
    // keyNext arrive in keyModeNext.
    RAMMode::startedOnItsOwn("Hazard_3");
    EXPECT_EQ(RAMMode::keyModeNext, "Brawl");
}

// Stored counts (coins, stocks, best kills) read into 0..INT_MAX, a negative one repaired in the
// save; counting up or down never wraps.
TEST_F(State, StoredCountsAreReadIntoTheirRangeAndCountingSaturates) {
    struct Read {
        int stored;
        int read;
    };
    for (const Read& c : {Read{0, 0}, Read{41, 41}, Read{INT_MAX, INT_MAX}, Read{-1, 0}, Read{INT_MIN, 0}}) {
        SCOPED_TRACE(c.stored);
        store.setInt("BOOSTER_HEALTH", c.stored);
        EXPECT_EQ(StoredCount::read("BOOSTER_HEALTH"), c.read);
        EXPECT_EQ(store.getInt("BOOSTER_HEALTH"), c.read) << "the save holds the count read";
    }
    EXPECT_EQ(StoredCount::read("BESTKILL", 3), 3) << "a missing key reads as its fallback";
    EXPECT_FALSE(store.hasKey("BESTKILL")) << "and is not written";

    struct Add {
        int count;
        long long delta;
        int result;
    };
    // The sum is clamped at both ends: 3 - 10 gives 0 and not -7. The last delta is far wider than
    // an int, so narrowing it before the clamp would lose it.
    for (const Add& c : {Add{5, 1, 6}, Add{INT_MAX, 1, INT_MAX}, Add{INT_MAX - 1, 5, INT_MAX}, Add{0, -1, 0},
                         Add{3, -10, 0}, Add{0, LLONG_MAX / 2, INT_MAX}}) {
        SCOPED_TRACE(std::to_string(c.count) + " + " + std::to_string(c.delta));
        EXPECT_EQ(StoredCount::add(c.count, c.delta), c.result);
    }
}
