// The endless and two-player scenes played whole on the virtual clock, every fighter on a bot.
#include "game/match/MatchRunner.h"

#include <gtest/gtest.h>

namespace {

MatchResult play(const char* scene, uint64_t seed, double seconds) {
    MatchRunOptions o;
    o.scene = scene;
    o.autoplay = true;
    o.seed = seed;
    o.seconds = seconds;
    return runMatch(o);
}

} // namespace

TEST(ModeScenes, BothTwoPlayerArenasEndWithAWinnerWhenBothSidesFight) {
    for (const char* scene : {"2 Player", "2PlayerBoxer"}) {
        // The round ends on time at the latest: 120 s of fight clock after the countdown.
        const MatchResult r = play(scene, 2, 130);
        ASSERT_TRUE(r.ok) << scene << ": " << r.error;
        EXPECT_NE(r.outcome, "timeout") << scene;
        EXPECT_TRUE(r.winner == 1 || r.winner == 2) << scene;
        // Player two's bot lands blows too: the second fighter is steered, not standing idle.
        EXPECT_GT(r.blowsTaken, 0) << scene;
        EXPECT_GT(r.blowsDealt, 0) << scene;
    }
}

TEST(ModeScenes, AnEndlessRunEndsLostWithItsKillsStoredAsTheBest) {
    const MatchResult r = play("EndlessMode", 1, 300);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.outcome, "lost");
    EXPECT_GT(r.kills, 0) << "placed enemies killed and replaced";
    EXPECT_EQ(r.bestKill, r.kills);
}
