// The whole loop from a fresh install: menu, level, Next, ... through the buttons only.
#include "engine/core/ContentDir.h"
#include "engine/platform/Device.h"
#include "engine/storage/SettingsStore.h"
#include "game/menu/MenuPlaythrough.h"
#include "game/state/BadLogic.h"
#include "game/state/CoinManager.h"
#include "game/state/RAMMode.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>

// Plays three levels with a fixed seed through playFromMenu, while a callback stores a JSON line
// per played level, so the returned list and the callback count can be held against each other. A
// win or a loss is accepted, and the scene has to change only after a win. State behind RAMMode,
// BadLogic and CoinManager outlives a test, so it is reset at both ends.
TEST(Playthrough, FromTheMenuThroughTheFirstLevelsAndBack) {
    RAMMode::resetForTests();
    BadLogic::resetForTests();
    CoinManager::resetForTests();
    PlaythroughOptions o;
    o.contentDir = engine::contentDir();
    o.seed = 1;
    o.levels = 3;
    std::vector<std::string> heard;
    const PlaythroughResult r =
        playFromMenu(o, [&](const PlayedLevel& l) { heard.push_back(l.toJsonLine()); });
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.levels.size(), 3u);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(r.levels[0].scene, "Classic_1") << "the first open level of the first mode";
    // Holds the balance reported by the level before, so balances of 40, 40, 75 would pass and 40,
    // 30 would fail.
    int coins = 0;
    for (const PlayedLevel& l : r.levels) {
        SCOPED_TRACE(l.toJsonLine());
        EXPECT_TRUE(l.outcome == "won" || l.outcome == "lost");
        EXPECT_EQ(l.scene.rfind("Classic_", 0), 0u);
        EXPECT_GE(l.coins, coins) << "nothing here spends coins";
        coins = l.coins;
    }
    for (size_t i = 1; i < r.levels.size(); ++i) {
        if (r.levels[i - 1].outcome == "won") {
            EXPECT_NE(r.levels[i].scene, r.levels[i - 1].scene) << "Next leads on to the next level";
        }
    }
    RAMMode::resetForTests();
    BadLogic::resetForTests();
    CoinManager::resetForTests();
}

// Runs on one data folder, as a player launching the game again and again: the daily reward is
// taken from the panel the menu offers, once per real day, and every coin of a level's line is
// one the game paid for something: the day's reward, the kills, the stars of a won replay.
TEST(Playthrough, EachRunTakesTheDailyRewardOnlyWhenTheMenuOffersIt) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("ragfight_playthrough_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::LocalDate today{2027, 1, 4};
    engine::Device::setDateSource([&] { return today; });
    struct Run {
        engine::LocalDate date;
        int daily;    ///< the day reward this launch pays
        int dayTaken; ///< the day label holding 1 afterwards
    };
    const Run runs[] = {
        {{2027, 1, 4}, 50, 1}, // a new player: day 1
        {{2027, 1, 4}, 0, 1},  // the same day again: nothing
        {{2027, 1, 3}, 0, 1},  // the clock set back: nothing
        {{2027, 1, 5}, 80, 2}, // the next day: day 2
    };
    int balance = 0;
    std::map<std::string, int> won; // levels won in an earlier match: a win there is a replay
    for (const Run& run : runs) {
        SCOPED_TRACE(std::to_string(run.date.day) + "/" + std::to_string(run.date.month));
        today = run.date;
        RAMMode::resetForTests();
        BadLogic::resetForTests();
        CoinManager::resetForTests();
        PlaythroughOptions o;
        o.contentDir = engine::contentDir();
        o.dataDir = dir;
        o.seed = 1;
        o.levels = 1;
        const PlaythroughResult r = playFromMenu(o);
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(r.levels.size(), 1u);
        const PlayedLevel& l = r.levels[0];
        SCOPED_TRACE(l.toJsonLine());
        const bool replayWon = l.outcome == "won" && won.count(l.scene);
        EXPECT_EQ(l.coins, balance + run.daily + l.killCoins + (replayWon ? 10 * l.stars : 0));
        EXPECT_EQ(l.killCoins > 0, l.kills > 0);
        balance = l.coins;
        if (l.outcome == "won") won[l.scene] = 1;

        engine::SettingsStore stored(dir);
        for (int d = 1; d <= 6; ++d) {
            const std::string key = "Day " + std::to_string(d);
            EXPECT_TRUE(stored.hasKey(key)) << key << ": collecting clears every other day";
            EXPECT_EQ(stored.getInt(key), d == run.dayTaken ? 1 : 0) << key;
        }
        EXPECT_EQ(stored.getInt("DAYLATE"), run.date.day == 3 ? 4 : run.date.day);
    }
    engine::Device::setDateSource({});
    fs::remove_all(dir);
    RAMMode::resetForTests();
    BadLogic::resetForTests();
    CoinManager::resetForTests();
}
