// Whole matches in the Arena on the virtual clock, with the autoplay bot steering the player.
#include "engine/core/Log.h"
#include "game/match/MatchRunner.h"

#include <gtest/gtest.h>

namespace {

MatchResult arena(uint64_t seed, bool autoplay = true, double seconds = 180) {
    MatchRunOptions o;
    o.scene = "Arena";
    o.autoplay = autoplay;
    o.seed = seed;
    o.seconds = seconds;
    return runMatch(o);
}

struct ArenaSeed : ::testing::TestWithParam<uint64_t> {};

} // namespace

TEST(ArenaMatch, TheSameSeedGivesTheSameLine) {
    const MatchResult a = arena(4);
    const MatchResult b = arena(4);
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.toJsonLine(), b.toJsonLine());
    EXPECT_GT(a.frames, 60);
}

TEST_P(ArenaSeed, EndsInTimeWithBlowsBothWaysAndNoBodyOutside) {
    const MatchResult r = arena(GetParam());
    SCOPED_TRACE(r.toJsonLine());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_NE(r.outcome, "timeout");
    EXPECT_LE(r.gameSeconds, 180.0);
    EXPECT_GT(r.blowsDealt, 0);
    EXPECT_GT(r.blowsTaken, 0);
    // The walls' inner faces are at |x| = 22 and |y| = 12.
    EXPECT_LT(r.maxAbsX, 22.f);
    EXPECT_LT(r.maxAbsY, 12.f);
    // A round can also end on time, decided on health, with enemies still standing.
    EXPECT_LE(r.fightSeconds, 150.0) << "no round outlasts the longest limit";
    if (r.outcome == "won" && !r.timeUp) {
        EXPECT_EQ(r.kills, 3);
        EXPECT_EQ(r.coinsPaid, 60) << "10 + 20 + 30";
    }
    // Stars come with a win ("Kill all enemies" is one of them); a loss reports none.
    if (r.outcome == "won" && !r.timeUp) {
        EXPECT_GE(r.stars, 1);
    } else if (r.outcome == "lost") {
        EXPECT_EQ(r.stars, 0);
    }
    // The HUD's fight clock starts at "GO!" and stops with the result, before the panel shows.
    EXPECT_GT(r.fightSeconds, 0.0);
    EXPECT_LT(r.fightSeconds, r.gameSeconds - 1.0);
    EXPECT_GE(r.healthLeft, 0);
    EXPECT_LE(r.healthLeft, 100);
    // A fresh store: the first win is no replay, so it adds no star coins.
    EXPECT_EQ(r.coin, r.coinsPaid) << "a fresh store holds exactly the kill rewards";
    // What a player hears never reaches full scale, and hit texts never print over each other much.
    EXPECT_EQ(r.clippedSamples, 0u);
    EXPECT_LE(r.hitTextOverlap, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(TenSeeds, ArenaSeed, ::testing::Range<uint64_t>(1, 11));

TEST(ArenaMatch, TheBotWinsFarMoreOftenThanIdling) {
    // Over 12 seeds and 60 seconds a match, the bot must win at least half and at least 3 (25
    // points) more than a player who leaves the stick alone. A bot that steers no better than
    // idling fails here.
    int bot = 0, idle = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        bot += arena(seed, true, 60).outcome == "won";
        idle += arena(seed, false, 60).outcome == "won";
    }
    EXPECT_GE(bot, 6);
    EXPECT_GE(bot - idle, 3) << "bot " << bot << ", idle " << idle;
}

TEST(ArenaMatch, EveryPolicyPlaysItsOwnWayAndTheFightIsMeasured) {
    struct Case {
        MatchPolicy policy;
        const char* name;
        bool autoplay;
    } cases[] = {
        {MatchPolicy::Idle, "idle", false},
        {MatchPolicy::Chase, "chase", false},
        {MatchPolicy::Bot, "bot", true},
    };
    std::string lines[3];
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        MatchRunOptions o;
        o.scene = "Arena";
        o.policy = c.policy;
        o.seed = 3;
        o.seconds = 20;
        const MatchResult r = runMatch(o);
        lines[i] = r.toJsonLine();
        SCOPED_TRACE(lines[i]);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.policy, c.name);
        EXPECT_EQ(r.autoplay, c.autoplay);
        EXPECT_NE(lines[i].find(std::string("\"policy\":\"") + c.name + "\""), std::string::npos);
        for (const double share : {r.deadTime, r.slowMotionShare, r.outsideArenaMean, r.outsideArenaMax}) {
            EXPECT_GE(share, 0.0);
            EXPECT_LE(share, 1.0);
        }
        EXPECT_LE(r.outsideArenaMean, r.outsideArenaMax);
        EXPECT_NE(lines[i].find("\"outsideArenaMax\":"), std::string::npos);
    }
    EXPECT_NE(lines[0], lines[1]) << "the chaser steers";
    EXPECT_NE(lines[1], lines[2]) << "the chaser is not the bot";
    EXPECT_EQ(parsePolicy("chase"), MatchPolicy::Chase);
    EXPECT_EQ(parsePolicy("Bot"), std::nullopt);
}

TEST(ArenaMatch, AnUnknownSceneIsReportedNotRun) {
    MatchRunOptions o;
    o.scene = "NoSuchScene";
    engine::log::LogCapture quiet;
    const MatchResult r = runMatch(o);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.toJsonLine().find("unknown scene"), std::string::npos);
}
