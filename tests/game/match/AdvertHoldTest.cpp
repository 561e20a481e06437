// Shipped campaign levels behind long adverts in the headless runner. Restarted from its pause
// panel behind a long interstitial, a level waits for the advert to close before it counts down,
// and its fight clock still reads 0 then; the fight runs from the end of that countdown. A run that takes the revive waits
// for its video, however long, and plays on to the same end as with a video that closes at once.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/services/ScriptedAdService.h"
#include "engine/ui/ScriptedPlay.h"
#include "game/match/GUIScreenSpace.h"
#include "game/match/MatchRunner.h"
#include "game/services/AdsManager.h"
#include "game/state/BadLogic.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(AdvertHold, ARestartedLevelFightsOnlyOnceTheAdvertHasClosed) {
    engine::ScriptedAdService& ads = AdsManager::useScriptedAds({true, true, 10});
    enum class Step { Fight, Pause, Restart, BehindAdvert, Countdown, AfterAdvert } step = Step::Fight;
    float clockAtRestart = -1, clockBehindAdvert = 0, clockAtClose = -1, clockAfter = -1;
    double advertClosedAt = 0, fightStartedAt = 0;
    bool foughtBehindAdvert = false;

    MatchRunOptions o;
    o.scene = "Classic_5";
    o.seed = 3;
    o.seconds = 25;
    o.afterFrame = [&](engine::Engine& e) {
        GUIScreenSpace* hud = GUIScreenSpace::Instance.get();
        if (!hud) return true;
        switch (step) {
        case Step::Fight:
            if (!BadLogic::pause && hud->timer >= 2 && engine::scripted::press("/GUIManager/CanvasHUD/btnPause"))
                step = Step::Pause;
            break;
        case Step::Pause:
            clockAtRestart = hud->timer;
            if (engine::scripted::press("/GUIManager/CanvasPanels/PausePanel/Card/BtnRestart"))
                step = Step::Restart;
            break;
        case Step::Restart:
            EXPECT_TRUE(ads.isShowingFullScreen()) << "the restart asked for an interstitial";
            step = Step::BehindAdvert;
            break;
        case Step::BehindAdvert:
            if (!BadLogic::pause) foughtBehindAdvert = true; // the countdown is over
            if (!ads.isShowingFullScreen()) {
                clockAtClose = hud->timer;
                advertClosedAt = e.clock().now();
                step = Step::Countdown;
            } else {
                clockBehindAdvert = std::max(clockBehindAdvert, hud->timer);
            }
            break;
        case Step::Countdown:
            if (!BadLogic::pause) {
                fightStartedAt = e.clock().now();
                step = Step::AfterAdvert;
            }
            break;
        case Step::AfterAdvert:
            if (e.clock().now() >= fightStartedAt + 2) {
                clockAfter = hud->timer;
                return false;
            }
            break;
        }
        return true;
    };
    const MatchResult r = runMatch(o);
    engine::setAdService(nullptr);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(step, Step::AfterAdvert) << "the advert closed and the fight went on for two seconds";
    EXPECT_GE(clockAtRestart, 2.f);
    EXPECT_EQ(clockBehindAdvert, 0.f) << "no fight clock ran behind the advert";
    EXPECT_FALSE(foughtBehindAdvert) << "the restarted countdown waited for the advert";
    EXPECT_EQ(clockAtClose, 0.f) << "the restarted match is still at its start when the advert closes";
    EXPECT_GT(fightStartedAt, advertClosedAt + 3) << "its countdown ran after the advert, in sight";
    EXPECT_NEAR(clockAfter, 2.f, 0.05f) << "and its clock runs from the fight's start";
    EXPECT_EQ(r.outcome, "timeout") << "nothing ended the restarted match behind the advert";
}

TEST(AdvertHold, ARevivePlaysTheSameMatchWhateverTheVideosLength) {
    // A match the chaser loses by falling (a round lost on time offers no revive), so that the
    // revive is taken: the first such seed, found by playing without one (the campaign's tuning
    // moves which seeds those are).
    MatchRunOptions lose;
    lose.scene = "Classic_5";
    lose.policy = MatchPolicy::Chase;
    lose.seconds = 180;
    uint64_t seed = 0;
    for (uint64_t s = 1; s <= 20 && !seed; ++s) {
        lose.seed = s;
        const MatchResult r = runMatch(lose);
        if (r.outcome == "lost" && !r.timeUp) seed = s;
    }
    ASSERT_NE(seed, 0u) << "the chaser lost none of 20 matches";
    MatchResult runs[2];
    const double delays[2] = {0, 10};
    for (int i = 0; i < 2; ++i) {
        AdsManager::useScriptedAds({true, true, delays[i]}, {true, true, delays[i]});
        MatchRunOptions o;
        o.scene = "Classic_5";
        o.seed = seed;
        o.policy = MatchPolicy::Chase;
        o.revive = true;
        o.seconds = 180; // room for the fight and the long video
        runs[i] = runMatch(o);
        engine::setAdService(nullptr);
        ASSERT_TRUE(runs[i].ok) << runs[i].error;
    }
    EXPECT_EQ(runs[1].outcome, runs[0].outcome);
    EXPECT_EQ(runs[1].revived, runs[0].revived);
    EXPECT_EQ(runs[1].fightSeconds, runs[0].fightSeconds) << "the revived fight was played out";
    EXPECT_EQ(runs[1].blowsDealt, runs[0].blowsDealt);
    EXPECT_EQ(runs[1].blowsTaken, runs[0].blowsTaken);
    EXPECT_GT(runs[1].realSeconds, runs[0].realSeconds + 9) << "the long video was waited for";
}
