/*
 * Starts the application headless inside the test process and checks what a run leaves behind: its
 * exit status, frame count, log lines, saved settings and screenshots. The fixture gives each test
 * a fresh data directory and a set of options whose content hook registers scenes and the build
 * list; a test then changes single options or replaces the hook. The scenes' components are
 * created and destroyed within the run, so they pass values to and from the tests through static
 * members. Those outlive a run and have to be set again before the next one.
 */
#include "engine/platform/App.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Device.h"
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Counts its updates into the settings store and saves on every frame, and once more on destroy.
class FrameCounter final : public engine::Component {
    ENGINE_COMPONENT(FrameCounter)
public:
    static inline int updates = 0;
    // The count is 1 at its first comparison, so -1 is not reached and the run goes on to its own
    // limit.
    static inline int quitAt = -1;
    void update() override {
        ++updates;
        engine::SettingsStore::instance().setInt("FRAMES", updates);
        engine::SettingsStore::instance().save();
        // The request comes from within an update, and that frame still counts: with 10 here the
        // run reports 10 frames.
        if (updates == quitAt) engine::Device::quit();
    }
    // "LAST" is written nowhere else, so finding it on disk proves that a save queued during
    // teardown was written.
    void onDestroy() override {
        engine::SettingsStore::instance().setString("LAST", "destroyed");
        engine::SettingsStore::instance().save();
    }
};

// Takes one screenshot through the device service in its third frame.
class Snapper final : public engine::Component {
    ENGINE_COMPONENT(Snapper)
public:
    // Set before the run, as the scene builds the component itself and the test holds no pointer
    // to it.
    static inline fs::path file;
    static inline bool result = false;
    int frames = 0;
    void update() override {
        // Equality rather than a minimum, so later frames neither retake the picture nor overwrite
        // the result.
        if (++frames == 3) result = engine::Device::captureScreenshot(file);
    }
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the path, hence the removal both before and after each.
        dir = fs::temp_directory_path() / ("ragfight_app_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        FrameCounter::updates = 0;
        FrameCounter::quitAt = -1;
    }
    void TearDown() override { fs::remove_all(dir); }

    engine::AppOptions options(int frames) {
        engine::AppOptions o;
        o.headless = true;
        o.frames = frames;
        o.dataDir = dir;
        o.seed = 7;
        o.loadContent = [](engine::Engine& e, const fs::path&) {
            e.scenes().registerScene("Counter", [](engine::Scene& s) {
                s.createObject("counter").addComponent<FrameCounter>();
                return true;
            });
            e.scenes().registerScene("Other", [](engine::Scene&) { return true; });
            e.scenes().setBuildList({"Counter", "Other"});
            return true;
        };
        return o;
    }
    fs::path dir;
};

TEST_F(AppTest, HeadlessRunsNFramesOnTheVirtualClockAndFlushesTheSettings) {
    double realAtEnd = 0;
    {
        // The inner block destroys the application before the settings are read back; the clock is
        // copied out while it still exists.
        engine::App app(options(120));
        EXPECT_EQ(app.run(), 0);
        EXPECT_TRUE(app.headless());
        EXPECT_EQ(app.framesRun(), 120);
        EXPECT_EQ(app.startScene(), "Counter") << "the first scene of the build list";
        realAtEnd = engine::Time::realtimeSinceStartup;
    }
    EXPECT_EQ(FrameCounter::updates, 120);
    EXPECT_NEAR(realAtEnd, 120.0 / 60.0, 1e-9) << "each headless frame is 1/60 s of virtual time";

    // A second store on the same directory reads the files, where the shared instance could answer
    // from memory.
    engine::SettingsStore reloaded(dir);
    EXPECT_EQ(reloaded.getInt("FRAMES"), 120);
    EXPECT_EQ(reloaded.getString("LAST"), "destroyed") << "saves made while shutting down reach the disk";
}

TEST_F(AppTest, SecondsLimitAndQuitEndTheRun) {
    auto o = options(0);
    // The helper always sets a frame limit, here 0; it is cleared so that only the time limit
    // remains. Half a second at 60 frames a second makes 30 frames.
    o.frames.reset();
    o.seconds = 0.5;
    engine::App timed(o);
    EXPECT_EQ(timed.run(), 0);
    EXPECT_EQ(timed.framesRun(), 30);

    // The timed run left the count at 30. Without this reset it would go on from 31, miss 10 and
    // run to the limit of 1000.
    FrameCounter::updates = 0;
    FrameCounter::quitAt = 10;
    auto q = options(1000);
    engine::App quitting(q);
    EXPECT_EQ(quitting.run(), 0);
    EXPECT_EQ(quitting.framesRun(), 10);
    EXPECT_FALSE(engine::Device::quitRequested()) << "a new run starts without the old quit request";
}

TEST_F(AppTest, NamedSceneAndUnknownScene) {
    auto o = options(5);
    o.scene = "Other";
    engine::App other(o);
    EXPECT_EQ(other.run(), 0);
    // The build list still starts with "Counter", so a count of zero shows that the named scene
    // took precedence.
    EXPECT_EQ(FrameCounter::updates, 0);

    o.scene = "Nowhere";
    engine::App missing(o);
    engine::log::LogCapture log;
    EXPECT_EQ(missing.run(), engine::App::kExitBadArgument);
    EXPECT_TRUE(log.contains("Unknown scene \"Nowhere\" (the build list has: Counter, Other)"));
    EXPECT_EQ(missing.framesRun(), 0);
}

TEST_F(AppTest, HeadlessScreenshotsFromTheGameAndAtTheEnd) {
    // The helper's name carries a folder of its own: "rec" and 3 give "rec/0003 shot.png", as the
    // size check below spells out. The test creates none of these folders.
    Snapper::file = dir / "shots" / engine::Device::screenshotFileName("rec", 3);
    Snapper::result = false;
    auto o = options(5);
    o.screenshot = dir / "end" / "last.png";
    o.loadContent = [](engine::Engine& e, const fs::path&) {
        e.scenes().registerScene("Snap", [](engine::Scene& s) {
            s.createObject("snapper").addComponent<Snapper>();
            return true;
        });
        e.scenes().setBuildList({"Snap"});
        return true;
    };
    engine::App app(o);
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(Snapper::result);
    EXPECT_GT(fs::file_size(dir / "shots" / "rec" / "0003 shot.png"), 0u);
    EXPECT_GT(fs::file_size(dir / "end" / "last.png"), 0u);
}

TEST_F(AppTest, ContentThatFailsToLoadEndsWithAnError) {
    auto o = options(5);
    o.loadContent = [](engine::Engine&, const fs::path&) { return false; };
    engine::App app(o);
    EXPECT_EQ(app.run(), 1);
}

// A first scene that does not load ends the run with a failure and says so once: the scene
// manager's line names the scene, and the run adds no second line saying the same.
TEST_F(AppTest, AFirstSceneThatDoesNotLoadIsReportedOnce) {
    auto o = options(5);
    o.loadContent = [](engine::Engine& e, const fs::path&) {
        e.scenes().registerScene("Broken", [](engine::Scene&) { return false; });
        e.scenes().setBuildList({"Broken"});
        return true;
    };
    engine::log::LogCapture log;
    engine::App app(o);
    EXPECT_EQ(app.run(), engine::App::kExitFailed);
    int lines = 0;
    // Each matching line adds one, however often the text occurs in it.
    for (const std::string& line : log.lines())
        lines += line.find("could not be loaded") != std::string::npos;
    EXPECT_EQ(lines, 1) << "one line for the scene that did not load";
    EXPECT_TRUE(log.contains("Scene 'Broken' could not be loaded"));
}

TEST_F(AppTest, NoSceneNamedAndAnEmptyBuildListEndsWithAnError) {
    auto o = options(5);
    o.loadContent = [](engine::Engine& e, const fs::path&) {
        // Registered but not listed: a registered scene alone does not give the run a start.
        e.scenes().registerScene("Counter", [](engine::Scene&) { return true; });
        return true; // the build list was unreadable and is left empty
    };
    engine::log::LogCapture log;
    engine::App app(o);
    EXPECT_EQ(app.run(), engine::App::kExitFailed);
    EXPECT_TRUE(log.contains("No scene to start: the build list is empty"));
    EXPECT_EQ(FrameCounter::updates, 0);
}

} // namespace

namespace {
// Pushes its body with an impulse beyond float range every frame, so the body turns NaN.
class Flinger final : public engine::Component {
    ENGINE_COMPONENT(Flinger)
public:
    void update() override {
        // Each component still fits a float, whose largest value is about 3.4e38, but the sum of
        // two such pushes (6e38) or a squared length overflows to infinity, from which NaN
        // follows.
        if (auto* rb = getComponent<engine::Rigidbody2D>()) rb->addForce({3e38f, 3e38f}, engine::ForceMode2D::Impulse);
    }
};
} // namespace

// A headless run whose physics breaks down (a body no longer finite) cannot end its match: it stops
// there with the body named and a failure status, where it would otherwise run on to its limit.
TEST_F(AppTest, AHeadlessRunWhoseBodiesTurnNaNStopsWithAFailure) {
    // The resting body is the control: the same scene without the push has to reach all 120
    // frames, so the early stop can only come from the fling.
    for (const bool fling : {false, true}) {
        SCOPED_TRACE(fling ? "a body flung beyond float range" : "a body at rest");
        auto o = options(120);
        o.loadContent = [fling](engine::Engine& e, const fs::path&) {
            e.scenes().registerScene("Box", [fling](engine::Scene& s) {
                engine::GameObject& box = s.createObject("Crate");
                box.addComponent<engine::Rigidbody2D>();
                box.addComponent<engine::BoxCollider2D>();
                if (fling) box.addComponent<Flinger>();
                return true;
            });
            e.scenes().setBuildList({"Box"});
            return true;
        };
        engine::log::LogCapture log;
        engine::App app(o);
        EXPECT_EQ(app.run(), fling ? engine::App::kExitFailed : engine::App::kExitOk);
        if (fling) {
            // Only an upper bound, since the exact frame depends on how the physics step spreads
            // the overflow.
            EXPECT_LT(app.framesRun(), 120);
            EXPECT_TRUE(log.contains("The physics broke down (the body of 'Crate'); the headless run stops"));
        } else {
            EXPECT_EQ(app.framesRun(), 120);
        }
    }
}
