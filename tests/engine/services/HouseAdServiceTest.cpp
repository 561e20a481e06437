/*
 * Drives the house advert service through a live engine: a test asks for an advert, steps real
 * time, then checks the panel's objects, its buttons and the callbacks. The fixture loads a scene
 * holding the requester and installs a service that fills every request and keeps no pace, and a
 * test that needs other settings installs its own. Requests go through the installed service,
 * while its state is read through a borrowed pointer to the same object. A full-screen advert has
 * to be closed before the next one can show, so loops of requests step past the close delay and
 * close each time. Clamping and play-time counting are checked without an engine.
 */
#include "../ui/UiFixture.h"
#include "../../support/TextBox.h"

#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/services/HouseAdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScriptedPlay.h"
#include "engine/ui/Text.h"

#include <limits>
#include <optional>
#include <vector>

namespace engine::test {
namespace {

// An empty component that stands for whoever asks for an advert. What matters is its lifetime: it
// belongs to the Level scene, so loading another scene takes it away and its callback must then
// stay silent.
class Asker : public Component {
    ENGINE_COMPONENT(Asker)
};

/// The house adverts on a live UI, with every request filled (fill 1) and interstitials unpaced
/// unless a test says otherwise.
class HouseAds : public UiFixture {
protected:
    // Borrowed: the owning pointer is moved into setAdService. A test that installs another
    // service and still wants to query it has to point this at the new one.
    HouseAdService* ads = nullptr;
    Asker* asker = nullptr;

    // The order matters: the scenes are registered before one is loaded, and the requester can
    // only be found once Level has created it.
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
    // The service is taken out while the fixture's engine is still up, so none stays installed for
    // the next test.
    void TearDown() override {
        setAdService(nullptr);
        UiFixture::TearDown();
    }
    /// Unpaced unless a test says otherwise: these tests are about one advert at a time.
    void install(float fill, float gap = 0, int rounds = 0) {
        // One creative only, so whichever advert is chosen has the same content and the tests need
        // not care about the choice.
        HouseAdContent content;
        content.settings.fill = fill;
        content.settings.interstitialGap = gap;
        content.settings.roundsBetween = rounds;
        HouseAdCreative ad;
        ad.headline = "ENDLESS MODE";
        ad.body = "How long can you last?";
        ad.picture.push_back(PictureShape{SpriteShape::Circle, {0, 0}, {1, 1}, 0, Color::white(), 0});
        content.creatives = {ad};
        auto s = std::make_unique<HouseAdService>(content);
        // Taken before the move, which leaves the unique_ptr empty.
        ads = s.get();
        setAdService(std::move(s));
    }
    // False both for an object that does not exist and for one that is inactive, itself or through
    // a parent. A test expecting false therefore accepts a panel that was hidden as well as one
    // that was never built.
    bool shown(const char* path) {
        GameObject* go = scripted::findObject(path);
        return go && go->activeInHierarchy();
    }
};

TEST_F(HouseAds, TheRewardedPanelCompletesOnlyAfterItsFullTime) {
    // The optional tells three outcomes apart: no callback yet, called with false, and called with
    // true.
    std::optional<bool> completed;
    std::string advertiser;
    Time::timeScale = 0.f; // adverts count real seconds: a paused match changes nothing
    adService().showRewarded(asker, [&](bool done, const std::string& who) {
        completed = done;
        advertiser = who;
    });
    ASSERT_EQ(ads->showing(), "rewarded");
    // The two steps straddle the five seconds of the video: 4.9 s leaves 0.1 s, which the
    // countdown rounds up to 1, and 0.2 s more makes 5.1 s, when the reward is earned. The panel
    // is still up then, because it lingers before closing by itself.
    engine.stepRealSeconds(4.9);
    EXPECT_FALSE(completed.has_value()) << "still running at 4.9 s";
    auto* countdown = scripted::findObject("/HouseAds/Panel/Progress/Countdown")->getComponent<Text>();
    EXPECT_EQ(countdown->text, "REWARD IN 1 S");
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
    // 1.5 s and then 0.6 s more, 2.1 s in all, fall on either side of the two-second close delay
    // and well short of the full five.
    engine.stepRealSeconds(1.5);
    EXPECT_FALSE(scripted::pressableButton("/HouseAds/Panel/Close")) << "no close button before 2 s";
    EXPECT_TRUE(shown("/HouseAds/Panel/CloseTimer"));
    engine.stepRealSeconds(0.6);
    EXPECT_TRUE(scripted::press("/HouseAds/Panel/Close"));
    // An early close still calls back, with false: an optional left empty would not equal false,
    // so a missing callback fails here too.
    EXPECT_EQ(completed, false);
    EXPECT_EQ(ads->showing(), "");
}

TEST_F(HouseAds, AWatchedRewardedPanelClosesByItselfAfterItsLinger) {
    std::optional<bool> completed;
    adService().showRewarded(asker, [&](bool done, const std::string&) { completed = done; });
    // Five seconds of video, 1.5 s of linger, and a small margin so that the last frame falls past
    // the end.
    engine.stepRealSeconds(5.0 + 1.5 + 0.05);
    EXPECT_EQ(completed, true);
    EXPECT_EQ(ads->showing(), "");
}

TEST_F(HouseAds, AnInterstitialCallsBackWhenClosedAndBlocksInputWhileUp) {
    int closed = 0;
    bool under = false;
    GameObject& canvas = makeCanvas("Game");
    // Centred and 1920 by 1080, the button fills the screen from -960 to 960 and from -540 to 540.
    // The clicks at (-900, -500) therefore land on it whenever nothing lies above.
    GameObject& button = makeImage("Under", canvas, {0, 0}, {1920, 1080});
    button.addComponent<Button>().onClick.addListener([&] { under = true; });
    adService().showInterstitial(asker, [&](const std::string&) { ++closed; });
    engine.frame();
    ASSERT_TRUE(shown("/HouseAds/Blocker"));
    // The key goes down under the advert and is not released until after the close. The same held
    // key can then be seen ignored first and steering later, with no second press.
    in.keyDown(key::W);
    EXPECT_EQ(in.getAxis("Vertical"), 0.f) << "the keyboard does not steer under an advert";
    EXPECT_FALSE(in.getKey(key::W));
    click(at({-900, -500})); // a corner outside the panel, over the game's button
    EXPECT_FALSE(under) << "the blocker takes the click";
    EXPECT_TRUE(ads->isShowingFullScreen());
    // The result of the press is not checked; what counts is that the advert is still up, since
    // hardly any time has passed since it opened.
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
    // Level goes, and the requester with it. The advert can still be closed normally, but there is
    // no one left to tell, so the count stays at zero.
    engine.scenes().load("Menu");
    engine.stepRealSeconds(2.1);
    EXPECT_TRUE(shown("/HouseAds/Panel")) << "the advert canvas is kept across scene loads";
    EXPECT_TRUE(scripted::press("/HouseAds/Panel/Close"));
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(ads->showing(), "");
}

TEST_F(HouseAds, NoAdvertReadyShowsNothingAndCallsNothing) {
    install(0.f);
    int calls = 0;
    adService().showInterstitial(asker, [&](const std::string&) { ++calls; });
    adService().showRewarded(asker, [&](bool, const std::string&) { ++calls; });
    // Longer than a whole rewarded run of 5 s plus 1.5 s of linger, so a video started without
    // showing would have called back by now.
    engine.stepRealSeconds(8);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ads->showing(), "");
    EXPECT_FALSE(shown("/HouseAds/Panel"));
}

TEST_F(HouseAds, ASecondFullScreenRequestWhileOneIsUpFindsNothingReady) {
    int first = 0, second = 0;
    adService().showInterstitial(asker, [&](const std::string&) { ++first; });
    adService().showRewarded(asker, [&](bool, const std::string&) { ++second; });
    EXPECT_EQ(ads->showing(), "interstitial");
    engine.stepRealSeconds(2.1);
    scripted::press("/HouseAds/Panel/Close");
    // Seven seconds outlast a rewarded video and its linger, so a second request that had been
    // queued instead of dropped would have run and raised the count.
    engine.stepRealSeconds(7);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(HouseAds, FillDecidesTheShareOfRequestsThatFindAnAdvert) {
    install(0.5f);
    // A fixed seed makes the draws, and so the count below, the same on each run.
    ads->seedFill(7);
    int shownCount = 0;
    for (int i = 0; i < 400; ++i) {
        adService().showInterstitial(nullptr, [](const std::string&) {});
        if (ads->showing() == "interstitial") {
            // An advert left up would make the next request find nothing ready and spoil the
            // share, so each one shown is closed before the loop goes on.
            ++shownCount;
            engine.stepRealSeconds(2.05);
            ads->close();
        }
    }
    // Half of 400 requests is 200, with a standard deviation of 10 for independent draws. The
    // bounds lie five deviations away on each side, wide enough for another seed.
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
    EXPECT_NEAR(r.y + r.h, 1080, 0.5f) << "its lower edge is the screen's";
    EXPECT_FALSE(ads->isShowingFullScreen());
    // A second request while the banner is up leaves one showing, and a single hide is enough to
    // remove it.
    adService().showBanner();
    EXPECT_TRUE(ads->isShowingBanner());
    adService().hideBanner();
    EXPECT_FALSE(shown("/HouseAds/Banner"));
}

// ---- the interstitials' pace: sequences of what happens in play, and whether each ask shows ----

namespace pace {

enum class Op {
    Play,      ///< `seconds` of play pass, nothing on screen
    Round,     ///< a round of play begins (its fight starts)
    Running,   ///< a round's countdown or fight runs
    Stopped,   ///< ... no longer (paused, ended, left)
    Ask,       ///< an interstitial is asked for: shown or not; shown, it stays `seconds` (at least
               ///< the close delay) and is closed
    AskVideo,  ///< a rewarded video is asked for: shown or not; shown, it is watched and closes
    LongFrame, ///< one frame lasting `seconds` (a run suspended in the background)
};
// One step of a sequence. `seconds` matters to the steps that let time pass, and `shown` is the
// answer expected from the two that ask for an advert; the others ignore both.
struct Step {
    Op op;
    double seconds = 0;
    bool shown = false;
};
struct Case {
    const char* name;
    std::vector<Step> steps;
};

Step play(double s) { return {Op::Play, s}; }
// The default of 2.1 s keeps the advert up just past its two-second close delay. The arguments are
// swapped against the struct, so that the expected answer comes first.
Step ask(bool shown, double held = 2.1) { return {Op::Ask, held, shown}; }
constexpr Step round{Op::Round}, running{Op::Running}, stopped{Op::Stopped};

} // namespace pace

TEST_F(HouseAds, InterstitialsComeAtMostEveryThreeMinutesOfPlayWithARoundBetweenAndNeverOverOne) {
    using namespace pace;
    // The play between two adverts adds up over several steps. In the fourth case 170 s and 9.5 s
    // make 179.5 s, still refused, and the last 0.5 s makes exactly 180 s, which is enough. In the
    // fifth, 120 s under the advert count for nothing: 100 s are refused and 180.5 s pass.
    const Case cases[] = {
        {"at start-up nothing has been played yet", {ask(false), play(600), ask(false)}},
        {"after the first round one may come at once", {round, ask(true)}},
        {"never twice without a round between, however long the wait", {round, ask(true), play(900), ask(false)}},
        {"a round between but under three minutes of play: none until they are full",
         {round, ask(true), round, play(170), ask(false), play(9.5), ask(false), play(0.5), ask(true)}},
        {"the three minutes count from the close, not the time under the advert",
         {round, ask(true, 120), round, play(100), ask(false), play(80.5), ask(true)}},
        {"a refused ask does not restart the count",
         {round, ask(true), round, play(90), ask(false), play(90.5), ask(true)}},
        {"none over a running countdown or fight, and one once it stops",
         {round, running, ask(false), play(400), ask(false), stopped, ask(true)}},
        {"a fight that has begun counts while it still runs",
         {running, round, play(200), ask(false), stopped, ask(true)}},
        {"one shown uses up the rounds before it: a next one needs a new round",
         {round, round, round, ask(true), play(200), ask(false), round, ask(true)}},
        {"a suspended run has not played for its time away",
         {round, ask(true), round, {Op::LongFrame, 3600}, ask(false), play(180), ask(true)}},
        {"rewarded videos are asked for by the player and keep no pace",
         {{Op::AskVideo, 0, true}, round, ask(true), {Op::AskVideo, 0, true}, ask(false)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A gap of 180 s and one round between. A new service for each case starts with no play,
        // no rounds and no running fight, so the cases do not depend on their order.
        install(1.f, 180.f, 1);
        auto& clock = static_cast<VirtualClock&>(engine.clock());
        // Quarter seconds are also exact in binary, so 720 such frames add up to 180 s without a
        // rounding error at the limit.
        clock.setFrameLength(0.25); // play passes four frames a second, under the 1/3 s cap
        int n = 0;
        for (const Step& st : c.steps) {
            SCOPED_TRACE("step " + std::to_string(++n));
            switch (st.op) {
            case Op::Play:
                engine.stepRealSeconds(st.seconds);
                break;
            case Op::Round:
                adService().noteRoundBegan();
                break;
            case Op::Running:
                adService().setRoundRunning(true);
                break;
            case Op::Stopped:
                adService().setRoundRunning(false);
                break;
            case Op::LongFrame:
                // The whole time passes in a single frame, of which only the capped part counts as
                // play. The short frame length comes back at once for the steps that follow.
                clock.setFrameLength(st.seconds);
                engine.frame();
                clock.setFrameLength(0.25);
                break;
            case Op::Ask: {
                int closed = 0;
                const bool ready = adService().showInterstitial(asker, [&](const std::string&) { ++closed; });
                EXPECT_EQ(ready, st.shown);
                EXPECT_EQ(ads->showing(), st.shown ? "interstitial" : "");
                // A refused ask ends the step here, with no time passed, so it adds no play of its
                // own. The break leaves the switch, not the loop over the steps.
                if (ads->showing().empty()) break;
                engine.stepRealSeconds(st.seconds);
                ads->close();
                EXPECT_EQ(closed, 1);
                break;
            }
            case Op::AskVideo: {
                const bool ready = adService().showRewarded(asker, [](bool, const std::string&) {});
                EXPECT_EQ(ready, st.shown);
                // Long enough for the 5 s video and its 1.5 s linger, so it closes by itself and
                // leaves the screen free for the next step.
                engine.stepRealSeconds(7);
                EXPECT_EQ(ads->showing(), "");
                break;
            }
            }
        }
        clock.setFrameLength(1.0 / 60.0);
    }
}

TEST(InterstitialPacing, AFrameCountsAsPlayUpToItsCapAndNothingForNonsense) {
    InterstitialPacing p;
    p.addPlayTime(0.25);
    p.addPlayTime(3600, 1.0 / 3.0);
    p.addPlayTime(-5);
    p.addPlayTime(std::numeric_limits<double>::quiet_NaN());
    // The 3600 s frame is cut to its cap of a third of a second, while the negative and the
    // not-a-number times add nothing: 0.25 + 0.333 is about 0.583.
    EXPECT_NEAR(p.playSinceLast(), 0.25 + 1.0 / 3.0, 1e-9);
}

TEST_F(HouseAds, AnAdvertForWhatTheScreenLacksIsNeverChosen) {
    HouseAdContent content;
    // With every request filled and no pace to keep, a request can fail only because no creative
    // fits.
    content.settings.fill = 1.f;
    content.settings.interstitialGap = 0;
    content.settings.roundsBetween = 0;
    for (const char* h : {"ENDLESS", "HEALTH BOOSTER", "STRENGTH BOOSTER", "2 PLAYERS"}) {
        HouseAdCreative ad;
        ad.headline = h;
        if (std::string(h).find("BOOSTER") != std::string::npos) ad.needs = "boosters";
        content.creatives.push_back(ad);
    }
    auto s = std::make_unique<HouseAdService>(content);
    ads = s.get();
    setAdService(std::move(s));
    // Asks eight times, twice the number of creatives, and returns the headlines in order, with
    // "-" for a request that found none. The service's index is used on `content`, so the list
    // here must stay the one the service was given.
    auto headlines = [&](bool banner) {
        std::string seen;
        for (int i = 0; i < 8; ++i) {
            if (banner) {
                adService().showBanner();
                seen += ads->bannerCreative() < 0 ? std::string("-") : content.creatives[ads->bannerCreative()].headline;
            } else {
                adService().showInterstitial(asker, {});
                seen += ads->shownCreative() < 0 ? std::string("-") : content.creatives[ads->shownCreative()].headline;
                engine.stepRealSeconds(2.1);
                ads->close();
            }
            seen += ";";
        }
        return seen;
    };
    for (bool banner : {false, true}) {
        SCOPED_TRACE(banner ? "banner" : "interstitial");
        const std::string all = headlines(banner);
        EXPECT_NE(all.find("BOOSTER"), std::string::npos) << "with boosters on screen they take their turn";
        adService().setMissingFeatures({"boosters"});
        const std::string without = headlines(banner);
        EXPECT_EQ(without.find("BOOSTER"), std::string::npos) << without;
        EXPECT_EQ(without.find('-'), std::string::npos) << "the others still fill every request";
        // Nothing is missing again, so the banner pass starts from the full list as the
        // interstitial pass did.
        adService().setMissingFeatures({});
    }
    // Nothing left that fits: nothing is ready, and no banner shows.
    adService().setMissingFeatures({"boosters"});
    HouseAdContent onlyBoosters = content;
    // Index 1 is HEALTH BOOSTER, which needs the missing feature, so this service has nothing left
    // to choose.
    onlyBoosters.creatives = {content.creatives[1]};
    auto s2 = std::make_unique<HouseAdService>(onlyBoosters);
    ads = s2.get();
    setAdService(std::move(s2));
    // Told again after the install, because the call goes to the service installed at that moment.
    adService().setMissingFeatures({"boosters"});
    EXPECT_FALSE(adService().showInterstitial(asker, {}));
    adService().showBanner();
    EXPECT_FALSE(ads->isShowingBanner());
}

TEST_F(HouseAds, ABannerGoesWithTheSceneThatAskedForItAndStaysWithinIt) {
    adService().showBanner();
    engine.stepRealSeconds(1);
    EXPECT_TRUE(ads->isShowingBanner()) << "frames of the same scene keep it";
    engine.scenes().load("Menu");
    engine.frame();
    EXPECT_FALSE(ads->isShowingBanner()) << "the next scene starts without it";
    EXPECT_FALSE(shown("/HouseAds/Banner"));
    adService().showBanner(); // the new scene asks for its own
    engine.stepRealSeconds(1);
    EXPECT_TRUE(ads->isShowingBanner());
    EXPECT_TRUE(shown("/HouseAds/Banner"));
}

TEST(HouseAdSettings, OutOfRangeValuesAreClampedAtRunTime) {
    // Each value leaves its range differently: -0.5 is raised to 0, 1e9 is cut to 600, and
    // not-a-number, which no comparison can place, becomes the default. The clamped copy is
    // separate, so `s` can be changed and clamped again below.
    HouseAdSettings s;
    s.fill = -0.5f;
    s.closeButtonDelay = std::numeric_limits<float>::quiet_NaN();
    s.rewardedSeconds = 1e9f;
    const HouseAdSettings c = s.clamped(false);
    EXPECT_EQ(c.fill, 0.f);
    EXPECT_EQ(c.closeButtonDelay, 2.f) << "not a number: the default";
    EXPECT_EQ(c.rewardedSeconds, 600.f);
    s.fill = 1.5f;
    EXPECT_EQ(s.clamped(false).fill, 1.f);
}

// A headline that wraps to two lines stays between the kicker above it and the body below it,
// on the interstitial and on the rewarded panel alike, on a wide and on a tall screen.
TEST_F(HouseAds, ATwoLineHeadlineKeepsClearOfTheKickerAndTheBody) {
    HouseAdContent content;
    content.settings.fill = 1.f;
    content.settings.interstitialGap = 0.f; // one advert after another, no play between
    content.settings.roundsBetween = 0;
    HouseAdCreative ad;
    ad.headline = "A HEADLINE LONG ENOUGH TO WRAP";
    ad.body = "Three lines of body text under the headline, as long as the longest advert's text is.";
    content.creatives = {ad};
    setAdService(std::make_unique<HouseAdService>(content));
    using testing_ui::overlapArea;
    using testing_ui::textBox;
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{720, 1280}}) {
        Canvas::setScreenSize(screen);
        for (bool rewarded : {false, true}) {
            SCOPED_TRACE(std::string(rewarded ? "rewarded" : "interstitial") + " on " +
                         std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
            if (rewarded)
                adService().showRewarded(asker, [](bool, const std::string&) {});
            else
                adService().showInterstitial(asker, [](const std::string&) {});
            engine.stepFrames(2);
            auto label = [](const char* path) -> Text& {
                return *scripted::findObject(path)->getComponent<Text>();
            };
            Text& headline = label("/HouseAds/Panel/Headline");
            const UiRect head = textBox(headline);
            // A single letter at the same font size gives the height of one line. Requiring more
            // than 1.6 times that proves that the headline did wrap; one that fitted on a single
            // line would pass the overlap checks without testing anything.
            Text oneLine;
            oneLine.fontSize = headline.fontSize;
            oneLine.text = "A";
            ASSERT_GT(head.h, 1.6f * static_cast<float>(oneLine.raster(1.f)->fill->height())) << "two lines";
            EXPECT_EQ(overlapArea(head, textBox(label("/HouseAds/Panel/Kicker"))), 0.f);
            EXPECT_EQ(overlapArea(head, textBox(label("/HouseAds/Panel/Body"))), 0.f);
            const UiRect panel = scripted::findObject("/HouseAds/Panel")->getComponent<RectTransform>()->canvasRect();
            EXPECT_TRUE(testing_ui::inside(head, panel));
            // Past the two-second close delay but short of the five seconds of a rewarded video,
            // so in both kinds the panel is still up and its button can be pressed.
            engine.stepRealSeconds(2.5);
            ASSERT_TRUE(scripted::press("/HouseAds/Panel/Close"));
            engine.stepFrames(2);
        }
    }
    // The screen size is set on the class, not on one canvas, so the usual size is put back for
    // the tests that follow.
    Canvas::setScreenSize({1920, 1080});
}

} // namespace
} // namespace engine::test
