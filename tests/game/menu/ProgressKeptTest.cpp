// A won level is kept however the player leaves it: on the real content and a settings folder on
// disk, level 1 is won from a fresh install (the bot fighting, every step through the buttons),
// left by MENU or with the game closed on the end panel; then the next launch, reading that
// folder afresh, has level 2 open and Continue offers level 2 and plays it.
#include "MenuFixture.h"

#include "engine/core/Clock.h"
#include "game/match/HeadlessSession.h"
#include "game/movement/AutoplayBot.h"

#include "support/BoundButton.h"

#include <unistd.h>

#include <filesystem>

using namespace menu;

namespace {

struct ProgressKept : ::testing::Test {
    std::filesystem::path dir;
    CountingAds* ads = nullptr;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("ragfight-progress-kept-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::Device::setDateSource([] { return engine::LocalDate{2026, 12, 22}; });
    }
    void TearDown() override {
        engine::setAdService(nullptr);
        engine::Device::setDateSource({});
        engine::Physics2D::resetSettings();
        engine::Time::timeScale = 1.f;
        resetMenuStatics();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    /// One run of the game, as a new process starts it: nothing in memory from a run before, the
    /// settings read from the folder, the menu loaded.
    struct Run {
        HeadlessSession session;
        engine::Engine eng{std::make_unique<engine::VirtualClock>()};
        Run(ProgressKept& t, uint64_t seed) : session(seed, t.dir) {
            resetMenuStatics();
            auto counting = std::make_unique<CountingAds>();
            t.ads = counting.get();
            engine::setAdService(std::move(counting));
            EXPECT_TRUE(HeadlessSession::loadContentFolder(eng, {}));
            EXPECT_TRUE(eng.loadSceneNow("Menu"));
            eng.stepFrames(3);
            closeDaily();
        }
        /// The daily reward's panel covers the title screen while a reward waits: a player here
        /// to play closes it.
        void closeDaily() {
            if (engine::GameObject* daily = engine::scripted::findObject("/Canvas/winDaily");
                daily && daily->activeInHierarchy()) {
                EXPECT_TRUE(press("/Canvas/winDaily/Card/BtnClose"));
            }
        }
        /// Taps the button once a tap can reach it (a fade takes taps for a moment), then runs
        /// two frames.
        bool press(const std::string& path) {
            if (path.empty()) return false;
            runUntil(2, [&] { return engine::scripted::pressableButton(path) != nullptr; });
            const bool ok = engine::scripted::press(path);
            eng.stepFrames(2);
            return ok;
        }
        std::string scene() { return eng.scenes().activeName(); }
        /// Runs until `done` holds, at most `seconds` of real (virtual-clock) time.
        template <class F> bool runUntil(double seconds, F done) {
            const double end = eng.clock().now() + seconds;
            for (;;) {
                if (done()) return true;
                if (eng.clock().now() >= end) return false;
                eng.frame();
            }
        }
        std::string label(const std::string& path) {
            engine::GameObject* g = engine::scripted::findObject(path);
            engine::Text* t = g ? g->getComponent<engine::Text>() : nullptr;
            return t ? t->text : "<no label at " + path + ">";
        }
    };

    enum class Leave { Menu, Closed };

    /// Plays Classic 1 from the menu of a fresh install with the bot and leaves the won match as
    /// `leave` says. False when the bot lost (the caller tries another seed).
    bool winLevelOne(Leave leave, uint64_t seed) {
        std::filesystem::remove_all(dir);
        Run run(*this, seed);
        EXPECT_TRUE(run.press("/Canvas/GUIStart/Buttons/BtnPlay"));
        EXPECT_TRUE(run.press("/Canvas/GUIContinue/Card/BtnCampaign"));
        EXPECT_TRUE(run.press("/Canvas/GUISelectMode/Modes/Mode_Classic/bttnMode"));
        EXPECT_TRUE(run.press("/Canvas/GUISelect/Levels/Level1"));
        EXPECT_TRUE(run.runUntil(2, [&] { return run.scene() == "Classic_1"; }));
        // The tutorial of a first session, then the mission panel's start, as a player goes.
        EXPECT_TRUE(run.runUntil(5, [&] {
            for (const char* call : {"TutorialManager.NeverShowAgain", "TutorialManager.clickDone"})
                run.press(boundButton(run.eng, call));
            return run.press(boundButton(run.eng, "PanelMission.clickStart"));
        }));
        engine::GameObject* player = run.eng.findWithTag("Player");
        EXPECT_NE(player, nullptr);
        if (!player) return false;
        player->addComponent<AutoplayBot>();
        const bool ended = run.runUntil(200, [&] {
            return !boundButton(run.eng, "GUIManager.ToMainMenu").empty() && (BadLogic::win || BadLogic::lose);
        });
        EXPECT_TRUE(ended) << "the match ended with its end panel up";
        if (!ended || !BadLogic::win) return false;
        if (leave == Leave::Menu) {
            EXPECT_TRUE(run.press(boundButton(run.eng, "GUIManager.ToMainMenu")));
            EXPECT_TRUE(run.runUntil(2, [&] { return run.scene() == "Menu"; }));
        }
        return true; // the run ends here: the game is closed
    }
};

} // namespace

TEST_F(ProgressKept, AWinLeftByMenuOrClosedOnTheEndPanelOpensLevelTwoAndContinueOffersIt) {
    for (Leave leave : {Leave::Menu, Leave::Closed}) {
        SCOPED_TRACE(leave == Leave::Menu ? "left by MENU" : "the game closed on the end panel");
        bool won = false;
        for (uint64_t seed = 1; seed <= 4 && !won; ++seed)
            won = winLevelOne(leave, seed);
        ASSERT_TRUE(won) << "the bot won none of four matches of Classic 1";

        Run next(*this, 99);
        ASSERT_TRUE(next.press("/Canvas/GUIStart/Buttons/BtnPlay"));
        EXPECT_EQ(next.label("/Canvas/GUIContinue/Card/BtnContinue/txtInfo"), "< Classic 2 >");
        ASSERT_TRUE(next.press("/Canvas/GUIContinue/Card/BtnCampaign"));
        ASSERT_TRUE(next.press("/Canvas/GUISelectMode/Modes/Mode_Classic/bttnMode"));
        EXPECT_TRUE(next.runUntil(2, [] { return engine::scripted::pressableButton("/Canvas/GUISelect/Levels/Level2"); }))
            << "level 2 is open";
        EXPECT_EQ(engine::scripted::pressableButton("/Canvas/GUISelect/Levels/Level3"), nullptr)
            << "level 3 is not";

        next.eng.scenes().load("Menu");
        next.eng.stepFrames(3);
        next.closeDaily();
        ASSERT_TRUE(next.press("/Canvas/GUIStart/Buttons/BtnPlay"));
        ASSERT_TRUE(next.press("/Canvas/GUIContinue/Card/BtnContinue"));
        EXPECT_TRUE(next.runUntil(2, [&] { return next.scene() == "Classic_2"; })) << next.scene();
        EXPECT_EQ(RAMMode::nameLevel, "2");
    }
}
