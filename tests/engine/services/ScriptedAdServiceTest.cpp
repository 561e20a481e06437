#include "engine/services/ScriptedAdService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/AdService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace engine::test {
namespace {

// An empty component; what matters is the object it sits on, which gives the path and the
// lifetime.
class Requester : public Component {
    ENGINE_COMPONENT(Requester)
};

/// An engine on the virtual clock with a scene "Level" holding the requesting button, and a
/// scripted service installed as the service in use.
class ScriptedAds : public ::testing::Test {
protected:
    Engine engine;
    ScriptedAdService* ads = nullptr;
    Requester* requester = nullptr;

    void SetUp() override {
        engine.scenes().registerScene("Level", [](Scene& s) {
            GameObject& canvas = s.createObject("Canvas");
            // The parent makes the object's path /Canvas/ButtonRevive, which the record check
            // looks for.
            GameObject& button = s.createObject("ButtonRevive", &canvas.transform());
            button.addComponent<Requester>();
            return true;
        });
        engine.scenes().registerScene("Menu", [](Scene&) { return true; });
        ASSERT_TRUE(engine.loadSceneNow("Level"));
        requester = engine.findObjectOfType<Requester>();
        auto s = std::make_unique<ScriptedAdService>();
        // The pointer is kept before ownership moves to the global slot; it is valid until
        // TearDown clears that slot.
        ads = s.get();
        setAdService(std::move(s));
    }
    void TearDown() override { setAdService(nullptr); }
};

TEST_F(ScriptedAds, EachFullScreenRequestIsAnsweredAsScripted) {
    struct Case {
        const char* name;
        // Written in the table as filled, watched to the end, delay in seconds.
        ScriptedAdAnswer answer;
        bool rewarded;
        int callbacks;  ///< expected number of calls back
        bool completed; ///< the rewarded result, when called
    };
    const Case cases[] = {
        {"interstitial ready", {true, true, 0}, false, 1, false},
        {"interstitial not ready", {false, true, 0}, false, 0, false},
        {"rewarded watched to the end", {true, true, 0}, true, 1, true},
        {"rewarded closed early", {true, false, 0}, true, 1, false},
        {"rewarded not ready", {false, true, 0}, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the records of earlier cases would add up and the size check below would
        // fail from the second case on.
        ads->clearRequests();
        int calls = 0;
        std::optional<bool> completed;
        std::string advertiser;
        if (c.rewarded) {
            ads->setRewardedAnswer(c.answer);
            adService().showRewarded(requester, [&](bool done, const std::string& who) {
                ++calls;
                completed = done;
                advertiser = who;
            });
        } else {
            ads->setInterstitialAnswer(c.answer);
            adService().showInterstitial(requester, [&](const std::string& who) {
                ++calls;
                advertiser = who;
            });
        }
        // No time is stepped before this check: an answer with a delay of 0 is delivered inside
        // the show call itself.
        EXPECT_EQ(calls, c.callbacks);
        if (c.callbacks > 0) {
            EXPECT_EQ(advertiser, ScriptedAdService::kAdvertiser);
            if (c.rewarded) {
                EXPECT_EQ(completed, c.completed);
            }
        }
        const AdKind kind = c.rewarded ? AdKind::Rewarded : AdKind::Interstitial;
        ASSERT_EQ(ads->requests().size(), 1u) << "the request is recorded whatever the answer";
        EXPECT_EQ(ads->requests()[0].kind, kind);
        EXPECT_EQ(ads->requests()[0].filled, c.answer.filled);
        EXPECT_EQ(ads->count(kind, "/Canvas/ButtonRevive"), 1) << "recorded with the requester's path";
        // An answer without a delay leaves nothing on screen, filled or not.
        EXPECT_FALSE(ads->isShowingFullScreen());
    }
}

TEST_F(ScriptedAds, ADelayedAnswerArrivesAfterItsRealSecondsEvenAtTimeScaleZero) {
    ads->setRewardedAnswer({true, true, 1.0});
    Time::timeScale = 0.f;
    std::optional<bool> completed;
    adService().showRewarded(requester, [&](bool done, const std::string&) { completed = done; });
    EXPECT_TRUE(ads->isShowingFullScreen());
    engine.stepRealSeconds(0.9);
    EXPECT_FALSE(completed.has_value()) << "still on screen";
    // 0.9 + 0.2 = 1.1 s passes the 1.0 s delay; with timeScale at 0, only a clock of real seconds
    // can get there.
    engine.stepRealSeconds(0.2);
    EXPECT_EQ(completed, true);
    EXPECT_FALSE(ads->isShowingFullScreen());
    // The scale is static and this fixture's TearDown does not restore it, so later tests would
    // run with time stopped.
    Time::timeScale = 1.f;
}

TEST_F(ScriptedAds, ACallbackWhoseSceneWasUnloadedIsDroppedNotCalled) {
    for (bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        // The round before ended in Menu with its requester gone, so Level is loaded again and a
        // new requester looked up.
        ASSERT_TRUE(engine.loadSceneNow("Level"));
        requester = engine.findObjectOfType<Requester>();
        ads->setInterstitialAnswer({true, true, 0.5});
        ads->setRewardedAnswer({true, true, 0.5});
        int calls = 0;
        if (rewarded)
            adService().showRewarded(requester, [&](bool, const std::string&) { ++calls; });
        else
            adService().showInterstitial(requester, [&](const std::string&) { ++calls; });
        // The counter runs on across both rounds, so the check compares with its value before this
        // one.
        const int dropped = ads->callbacksDropped();
        engine.scenes().load("Menu"); // the requester's scene goes at the start of the next frame
        // Twice the 0.5 s delay, so the answer falls due well after the scene has gone.
        engine.stepRealSeconds(1.0);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(ads->callbacksDropped(), dropped + 1);
        EXPECT_FALSE(ads->isShowingFullScreen());
    }
}

TEST_F(ScriptedAds, ARequestWithoutARequesterIsAlwaysAnswered) {
    ads->setInterstitialAnswer({true, true, 0.2});
    int calls = 0;
    adService().showInterstitial(nullptr, [&](const std::string&) { ++calls; });
    // The same scene change that drops a requester's callback; here there is no owner to lose.
    engine.scenes().load("Menu");
    engine.stepRealSeconds(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(ScriptedAds, BannerRequestsAreRecordedAndTheLastOneWins) {
    adService().showBanner();
    adService().showBanner();
    EXPECT_TRUE(ads->isShowingBanner());
    adService().hideBanner();
    EXPECT_FALSE(ads->isShowingBanner());
    // Both show requests stay in the record although there is one banner, and hiding is recorded
    // under a kind of its own.
    EXPECT_EQ(ads->count(AdKind::Banner), 2);
    EXPECT_EQ(ads->count(AdKind::HideBanner), 1);
    // The last record is the hide request; banner calls take no requester, so its path is empty.
    EXPECT_EQ(ads->requests().back().requester, "");
}

TEST_F(ScriptedAds, ACallbackMayAskForTheNextAdvert) {
    ads->setInterstitialAnswer({true, true, 0.1});
    int calls = 0;
    adService().showInterstitial(requester, [&](const std::string&) {
        ++calls;
        // The request is made while the first answer is being delivered, so the service must cope
        // with a new pending request at that moment. The two delays of 0.1 s end well inside the
        // 0.5 s stepped below.
        adService().showInterstitial(requester, [&](const std::string&) { ++calls; });
    });
    engine.stepRealSeconds(0.5);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ads->count(AdKind::Interstitial), 2);
}

} // namespace
} // namespace engine::test
