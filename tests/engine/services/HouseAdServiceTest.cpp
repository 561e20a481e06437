/*
 * Drives the house adverts through the global adService() and checks what the player sees and what
 * the requester is told. The fixture loads a scene with a requesting component and installs a
 * service with one creative; the tests then ask for an advert, step real seconds and press the
 * panel's buttons by object path. The raw ads pointer looks into the installed service, so install
 * has to refresh it with each replacement. The times in the tests follow from a close delay of 2
 * s, a rewarded length of 5 s and a linger of 1.5 s.
 */
#include "../ui/UiFixture.h"

#include "engine/core/Scene.h"
#include "engine/services/HouseAdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScriptedPlay.h"
#include "engine/ui/Text.h"

#include <optional>

namespace engine::test {
namespace {

// It has no behaviour of its own; it serves as the requester, whose lifetime decides whether a
// callback may still run.
class Asker : public Component {
    ENGINE_COMPONENT(Asker)
};

/// The house adverts on a live UI, with every request filled (fill 1) unless a test says otherwise.
class HouseAds : public UiFixture {
protected:
    HouseAdService* ads = nullptr;
    Asker* asker = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        engine.scenes().registerScene("Level", [](Scene& s) {
            s.createObject("Panel").addComponent<Asker>();
            return true;
        });
        engine.scenes().registerScene("Menu", [](Scene&) { return true; });
        ASSERT_TRUE(engine.loadSceneNow("Level"));
        asker = engine.findObjectOfType<Asker>();
        install(1.f);
    }
    void TearDown() override {
        // The service is removed before the base fixture is torn down, which leaves ads dangling
        // from here on.
        setAdService(nullptr);
        UiFixture::TearDown();
    }
    // Replaces the service in use by one whose requests are filled with the given share, from 0
    // (none) to 1 (all). The pointer is taken before the move, because the unique_ptr is empty
    // afterwards.
    void install(float fill) {
        HouseAdContent content;
        content.settings.fill = fill;
        HouseAdCreative ad;
        ad.headline = "ENDLESS MODE";
        ad.body = "How long can you last?";
        ad.picture.push_back(PictureShape{SpriteShape::Circle, {0, 0}, {1, 1}, 0, Color::white(), 0});
        content.creatives = {ad};
        auto s = std::make_unique<HouseAdService>(content);
        ads = s.get();
        setAdService(std::move(s));
    }
    // A missing object counts as not shown, and so does one hidden by an inactive parent.
    bool shown(const char* path) {
        GameObject* go = scripted::findObject(path);
        return go && go->activeInHierarchy();
    }
};

TEST_F(HouseAds, TheRewardedPanelCompletesOnlyAfterItsFullTime) {
    std::optional<bool> completed;
    std::string advertiser;
    Time::timeScale = 0.f; // adverts count real seconds: a paused match changes nothing
    adService().showRewarded(asker, [&](bool done, const std::string& who) {
        completed = done;
        advertiser = who;
    });
    ASSERT_EQ(ads->showing(), "rewarded");
    engine.stepRealSeconds(4.9);
    EXPECT_FALSE(completed.has_value()) << "still running at 4.9 s";
    auto* countdown = scripted::findObject("/HouseAds/Panel/Progress/Countdown")->getComponent<Text>();
    // At 4.9 s there is 0.1 s left of 5, and the text still says 1, so the countdown rounds up.
    EXPECT_EQ(countdown->text, "REWARD IN 1 S");
    // This brings the total to 5.1 s, just past the full time.
    engine.stepRealSeconds(0.2);
    EXPECT_EQ(countdown->text, "REWARD EARNED!");
    EXPECT_TRUE(scripted::press("/HouseAds/Panel/Close"));
    EXPECT_EQ(completed, true);
    EXPECT_EQ(advertiser, HouseAdService::kAdvertiser);
    EXPECT_FALSE(shown("/HouseAds/Panel"));
    EXPECT_FALSE(shown("/HouseAds/Blocker"));
}

TEST_F(HouseAds, ARewardedPanelClosedEarlyIsNotCompletedAndItsCloseWaitsTwoSeconds) {
    std::optional<bool> completed;
    adService().showRewarded(asker, [&](bool done, const std::string&) { completed = done; });
    engine.stepRealSeconds(1.5);
    EXPECT_FALSE(scripted::pressableButton("/HouseAds/Panel/Close")) << "no close button before 2 s";
    EXPECT_TRUE(shown("/HouseAds/Panel/CloseTimer"));
    // 1.5 + 0.6 = 2.1 s: past the close delay but well short of the 5 s that earn the reward, so
    // the result is false rather than absent.
    engine.stepRealSeconds(0.6);
    EXPECT_TRUE(scripted::press("/HouseAds/Panel/Close"));
    EXPECT_EQ(completed, false);
    EXPECT_EQ(ads->showing(), "");
}

TEST_F(HouseAds, AWatchedRewardedPanelClosesByItselfAfterItsLinger) {
    std::optional<bool> completed;
    adService().showRewarded(asker, [&](bool done, const std::string&) { completed = done; });
    // Full time, then linger, then a small margin so that the closing step has surely run; nothing
    // presses Close here.
    engine.stepRealSeconds(5.0 + 1.5 + 0.05);
    EXPECT_EQ(completed, true);
    EXPECT_EQ(ads->showing(), "");
}

TEST_F(HouseAds, AnInterstitialCallsBackWhenClosedAndBlocksInputWhileUp) {
    int closed = 0;
    bool under = false;
    GameObject& canvas = makeCanvas("Game");
    GameObject& button = makeImage("Under", canvas, {0, 0}, {1920, 1080});
    // The button fills the whole 1920 by 1080 canvas, so a click that slips past the blocker sets
    // the flag.
    button.addComponent<Button>().onClick.addListener([&] { under = true; });
    adService().showInterstitial(asker, [&](const std::string&) { ++closed; });
    // One frame lets the new canvases take effect before input is tried against them.
    engine.frame();
    ASSERT_TRUE(shown("/HouseAds/Blocker"));
    // The key goes down under the advert and stays down until after the close, which shows that
    // input is masked and not lost.
    in.keyDown(key::W);
    EXPECT_EQ(in.getAxis("Vertical"), 0.f) << "the keyboard does not steer under an advert";
    EXPECT_FALSE(in.getKey(key::W));
    click(at({-900, -500})); // a corner outside the panel, over the game's button
    EXPECT_FALSE(under) << "the blocker takes the click";
    EXPECT_TRUE(ads->isShowingFullScreen());
    scripted::press("/HouseAds/Panel/Action");
    EXPECT_EQ(ads->showing(), "interstitial") << "the panel's own button waits for the close delay too";
    engine.stepRealSeconds(2.05);
    EXPECT_TRUE(scripted::press("/HouseAds/Panel/Close"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(in.getAxis("Vertical"), 1.f) << "the held key steers again";
    in.keyUp(key::W);
    click(at({-900, -500}));
    EXPECT_TRUE(under) << "input reaches the game again";
}

TEST_F(HouseAds, TheAdvertSurvivesASceneLoadButItsGoneRequesterIsNotCalled) {
    int closed = 0;
    adService().showInterstitial(asker, [&](const std::string&) { ++closed; });
    engine.scenes().load("Menu");
    // The load takes effect while stepping, and 2.1 s also passes the close delay, so Close can be
    // pressed below.
    engine.stepRealSeconds(2.1);
    EXPECT_TRUE(shown("/HouseAds/Panel")) << "the advert canvas is kept across scene loads";
    EXPECT_TRUE(scripted::press("/HouseAds/Panel/Close"));
    // The requester went with the Level scene, so closing the advert must not run its callback.
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(ads->showing(), "");
}

TEST_F(HouseAds, NoAdvertReadyShowsNothingAndCallsNothing) {
    install(0.f);
    int calls = 0;
    adService().showInterstitial(asker, [&](const std::string&) { ++calls; });
    adService().showRewarded(asker, [&](bool, const std::string&) { ++calls; });
    // 8 s is longer than a rewarded advert with its linger (6.5 s), so a late callback would be
    // seen.
    engine.stepRealSeconds(8);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ads->showing(), "");
    EXPECT_FALSE(shown("/HouseAds/Panel"));
}

TEST_F(HouseAds, ASecondFullScreenRequestWhileOneIsUpFindsNothingReady) {
    int first = 0, second = 0;
    adService().showInterstitial(asker, [&](const std::string&) { ++first; });
    // The second request is refused outright and not queued: the 7 s stepped after the close would
    // have let a queued rewarded advert finish and call back.
    adService().showRewarded(asker, [&](bool, const std::string&) { ++second; });
    EXPECT_EQ(ads->showing(), "interstitial");
    engine.stepRealSeconds(2.1);
    scripted::press("/HouseAds/Panel/Close");
    engine.stepRealSeconds(7);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(HouseAds, FillDecidesTheShareOfRequestsThatFindAnAdvert) {
    install(0.5f);
    // A fixed seed makes the count the same in each run. Of 400 requests at 0.5 about 200 should
    // be filled, with a standard deviation of 10, so the bounds of 150 and 250 leave plenty of
    // room.
    ads->seedFill(7);
    int shownCount = 0;
    for (int i = 0; i < 400; ++i) {
        adService().showInterstitial(nullptr, [](const std::string&) {});
        if (ads->showing() == "interstitial") {
            ++shownCount;
            // An advert left up would make the following requests find nothing and spoil the
            // count, so it is closed once its delay has passed.
            engine.stepRealSeconds(2.05);
            ads->close();
        }
    }
    EXPECT_GT(shownCount, 150);
    EXPECT_LT(shownCount, 250);
}

TEST_F(HouseAds, TheBannerIsAFullWidthStripAtTheBottomReplacedByANewRequest) {
    adService().showBanner();
    engine.frame();
    ASSERT_TRUE(shown("/HouseAds/Banner"));
    const UiRect r = scripted::findObject("/HouseAds/Banner")->getComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(r.x, 0, 0.5f);
    EXPECT_NEAR(r.w, 1920, 0.5f);
    // The sum of y and height is the lower edge, since y grows downwards here.
    EXPECT_NEAR(r.y + r.h, 1080, 0.5f) << "its lower edge is the screen's";
    EXPECT_FALSE(ads->isShowingFullScreen());
    adService().showBanner();
    EXPECT_TRUE(ads->isShowingBanner());
    adService().hideBanner();
    EXPECT_FALSE(shown("/HouseAds/Banner"));
}

TEST(HouseAdSettings, OutOfRangeValuesAreClampedAtRunTime) {
    HouseAdSettings s;
    s.fill = -0.5f;
    s.closeButtonDelay = std::numeric_limits<float>::quiet_NaN();
    // Far above the upper limit, so the clamped copy holds 600; s itself is unchanged and is used
    // again below.
    s.rewardedSeconds = 1e9f;
    const HouseAdSettings c = s.clamped(false);
    EXPECT_EQ(c.fill, 0.f);
    EXPECT_EQ(c.closeButtonDelay, 2.f) << "not a number: the default";
    EXPECT_EQ(c.rewardedSeconds, 600.f);
    s.fill = 1.5f;
    EXPECT_EQ(s.clamped(false).fill, 1.f);
}

} // namespace
} // namespace engine::test
