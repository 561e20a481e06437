// What a headless run measures of the fight: the view's share outside the arena's scenery (the
// union of rectangles, and which sprites are scenery), the dead stretches without a hurting blow
// and the share of real fight time in slow motion, all counted only while the fight clock runs.
#include "game/match/FightMeasures.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/SlowMotionScript.h"
#include "game/match/GUIManager.h"
#include "game/match/GUIScreenSpace.h"
#include "game/match/MatchStats.h"
#include "game/state/BadLogic.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Box = FightMeasures::Box;

TEST(FightMeasures, UncoveredShareOfTheViewCountsTheUnionOfTheRectangles) {
    const Box view{0, 0, 10, 10};
    struct Case {
        const char* what;
        std::vector<Box> cover;
        double want;
    } cases[] = {
        {"nothing", {}, 1.0},
        {"all of it and more", {{-5, -5, 15, 15}}, 0.0},
        {"the left half", {{-5, -5, 5, 15}}, 0.5},
        {"two halves overlapping in the middle", {{0, 0, 6, 10}, {4, 0, 10, 10}}, 0.0},
        {"the same quarter twice", {{0, 0, 5, 5}, {0, 0, 5, 5}}, 0.75},
        {"a quarter and a strip crossing it", {{0, 0, 5, 5}, {2, 0, 3, 10}}, 0.7},
        {"a big box with a pillar inside", {{0, 0, 10, 8}, {4, 0, 5, 8}}, 0.2},
        {"beside the view only", {{10, 0, 20, 10}, {-3, -3, 0, 0}}, 1.0},
    };
    std::vector<float> xs;
    std::vector<Box> spans;
    for (const Case& c : cases)
        EXPECT_NEAR(FightMeasures::uncoveredShare(view, c.cover, xs, spans), c.want, 1e-9) << c.what;
}

namespace {

struct Fight : ::testing::Test {
    std::unique_ptr<engine::Engine> eng;
    GUIScreenSpace* hud = nullptr;
    SlowMotionScript* slow = nullptr;
    FightMeasures measures;

    void SetUp() override {
        BadLogic::resetForTests();
        MatchStats::reset();
        measures = FightMeasures{};
        GUIManager::Instance = nullptr;
        GUIScreenSpace::Instance = nullptr;
        SlowMotionScript::Instance = nullptr;
        eng = std::make_unique<engine::Engine>();
        // A HUD without a match controller: its fight clock runs from the first frame.
        hud = &eng->activeScene().createObject("HUD").addComponent<GUIScreenSpace>();
        // Without a match controller the slow motion leaves the game speed alone; the test
        // counts its seconds by hand.
        slow = &eng->activeScene().createObject("Effects").addComponent<SlowMotionScript>();
        SlowMotionScript::Instance = slow;
    }
    void TearDown() override {
        eng.reset();
        BadLogic::resetForTests();
        MatchStats::reset();
        engine::Time::timeScale = 1;
    }

    /// Runs frames for `seconds` of real time; `each` is called before every frame with the real
    /// time of the frame's start.
    template <class F> void run(double seconds, F each) {
        const double end = eng->clock().now() + seconds;
        while (eng->clock().now() < end - 1e-9) {
            each(eng->clock().now());
            eng->frame();
            measures.afterFrame(*eng);
        }
    }

    engine::SpriteRenderer& sprite(const char* name, Box b, int order = 0, engine::Transform* parent = nullptr) {
        engine::GameObject& go = eng->activeScene().createObject(name, parent);
        go.transform().setPosition({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, 0});
        auto& r = go.addComponent<engine::SpriteRenderer>();
        r.size = {b.x1 - b.x0, b.y1 - b.y0};
        r.sortingOrder = order;
        return r;
    }
};

} // namespace

TEST_F(Fight, DeadTimeIsTheFightClockInQuietStretchesOfThreeSecondsOrMore) {
    struct Case {
        const char* what;
        std::vector<double> blows; ///< fight seconds of the hurting blows, in a 10-second fight
        double want;
    } cases[] = {
        {"no blow at all", {}, 1.0},
        {"a blow every two seconds", {1, 3, 5, 7, 9}, 0.0},
        {"4 s quiet between two blows and 4 s at the end", {1, 5, 6}, 0.8},
        {"3.5 s quiet from GO!, then busy", {3.5, 5, 7, 9}, 0.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        size_t next = 0;
        run(10, [&](double) {
            if (next < c.blows.size() && hud->timer >= c.blows[next]) {
                ++(next % 2 ? MatchStats::blowsTaken : MatchStats::blowsDealt);
                ++next;
            }
        });
        // Blows after the result are no part of the fight, nor is the time they take.
        BadLogic::win = true;
        run(5, [&](double) { ++MatchStats::blowsDealt; });
        measures.finish();
        EXPECT_NEAR(hud->timer, 10, 0.05);
        EXPECT_NEAR(measures.deadTime(), c.want, 0.01);
    }
}

TEST_F(Fight, SlowMotionIsAShareOfRealFightTimeOnly) {
    // Two real seconds of slow motion in a ten-second fight, then more after the result.
    double last = 0;
    auto slowBetween = [&](double from, double to) {
        return [&, from, to](double now) {
            if (now >= from && now < to) slow->slowMotionSeconds += now - last;
            last = now;
        };
    };
    run(10, slowBetween(3, 5));
    BadLogic::lose = true;
    run(3, slowBetween(10, 13));
    measures.finish();
    EXPECT_NEAR(measures.slowMotionShare(), 0.2, 0.01);
}

TEST_F(Fight, TheViewOutsideTheArenaCountsOnlyStillSceneryBehindTheFightOrOfTheArena) {
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    engine::GameObject& camera = eng->activeScene().createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>().orthographicSize = 9; // a view of 32 x 18 round (0, 0)
    // Scenery: a platform piece over the left quarter, a picture drawn behind the fight over the
    // top of the second quarter, and a sprite of the arena's root (which holds the platform)
    // over its bottom.
    engine::GameObject& arena = eng->activeScene().createObject("Arena");
    sprite("Floor", {-20, -20, -8, 20}, 0, &arena.transform()).gameObject().setTag("platform");
    sprite("Backdrop", {-8, 0, 0, 20}, -50);
    sprite("Ledge", {-8, -20, 0, 0}, 0, &arena.transform());
    // Not scenery: a fighter part over the third quarter (it moves with a body, behind the
    // fight or not) and a free-standing effect over the fourth.
    engine::GameObject& fighter = eng->activeScene().createObject("Fighter");
    fighter.addComponent<engine::Rigidbody2D>().setBodyType(engine::RigidbodyType2D::Dynamic);
    sprite("Arm", {0, -20, 8, 20}, -5, &fighter.transform());
    sprite("Spark", {8, -20, 20, 20}, 20);
    run(1, [](double) {});
    EXPECT_NEAR(measures.outsideArenaMean(), 0.5, 1e-4);
    EXPECT_NEAR(measures.outsideArenaMax(), 0.5, 1e-4);

    // The camera moves right by a quarter of the view: the half of it beyond x = 0 is outside,
    // and three quarters of the view are now outside for as long as it stayed at the start.
    camera.transform().setPosition({8, 0, -10});
    run(1, [](double) {});
    EXPECT_NEAR(measures.outsideArenaMax(), 0.75, 1e-4);
    EXPECT_NEAR(measures.outsideArenaMean(), 0.625, 0.01);
}
