// The whole loop from a fresh install: menu, level, Next, ... through the buttons only.
#include "engine/core/ContentDir.h"
#include "game/menu/MenuPlaythrough.h"
#include "game/state/BadLogic.h"
#include "game/state/CoinManager.h"
#include "game/state/RAMMode.h"

#include <gtest/gtest.h>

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
