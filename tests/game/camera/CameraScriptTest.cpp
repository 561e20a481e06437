// The match camera keeps its view inside the arena: a table of targets against a room, and a
// real level played headless whose view never reaches past the walls, floor and ceiling.
#include "game/camera/CameraScript.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Tween.h"
#include "game/camera/SlowMotionScript.h"
#include "game/match/MatchRunner.h"
#include "game/presentation/OldTVScript.h"
#include "game/state/BadLogic.h"

#include <gtest/gtest.h>

#include <memory>

using engine::Vec2;
using engine::Vec3;

TEST(CameraScript, ClampsTheTargetSoThatTheViewStaysInTheArena) {
    const Vec2 lo{-24, -14}, hi{24, 14}; // the room's outer faces
    struct Case {
        const char* what;
        Vec3 target;
        float halfWidth, halfHeight;
        Vec3 expected;
    } cases[] = {
        {"inside: unchanged", {1, 2, -10}, 10, 6, {1, 2, -10}},
        {"fighters on the floor: the view's bottom on the floor", {0, -11, -10}, 10, 6, {0, -8, -10}},
        {"in a top corner", {23, 13, -10}, 10, 6, {14, 8, -10}},
        {"a view taller than the room: centred on it", {5, -11, -10}, 20, 15, {4, 0, -10}},
        {"a view wider than the room: centred across", {-20, 0, -10}, 30, 6, {0, 0, -10}},
    };
    for (const Case& c : cases) {
        const Vec3 got = CameraScript::clampToArena(c.target, c.halfWidth, c.halfHeight, lo, hi);
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.what;
        EXPECT_FLOAT_EQ(got.z, c.expected.z) << c.what;
    }
    // No arena found (no platform pieces): the target is left alone.
    const Vec3 free = CameraScript::clampToArena({50, -40, -10}, 10, 6, {1, 1}, {-1, -1});
    EXPECT_FLOAT_EQ(free.x, 50);
    EXPECT_FLOAT_EQ(free.y, -40);
}

TEST(CameraScript, AFightInARoomNeverShowsWhatLiesBeyondItsWalls) {
    // Classic_1 is a room whose walls' outer faces are at |x| = 24 and |y| = 14; its view at the
    // largest zoom-out (13 × 16:9) still fits inside them and the rig's margin. The countdown's wide start
    // and the result's reset size are not the fight's and are left out.
    MatchRunOptions o;
    o.scene = "Classic_1";
    o.autoplay = true;
    o.seed = 3;
    o.seconds = 30;
    float worst = 0, margin = -1;
    int frames = 0;
    o.afterFrame = [&](engine::Engine&) {
        const engine::Camera* cam = engine::Camera::main();
        const SlowMotionScript* slow = SlowMotionScript::Instance.get();
        if (!cam || !CameraScript::Instance || !slow || slow->camstart || BadLogic::pause || BadLogic::win ||
            BadLogic::lose)
            return true;
        margin = CameraScript::Instance->arenaMargin;
        const Vec3 c = cam->transform().position();
        worst = std::max(
            {worst, std::fabs(c.x) + cam->halfWidth() - 24.f, std::fabs(c.y) + cam->halfHeight() - 14.f});
        ++frames;
        return true;
    };
    const MatchResult r = runMatch(o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GT(frames, 600);
    EXPECT_LE(worst, margin + 0.01f) << "the view reached this far past the room";
}

namespace {

struct CameraRig : ::testing::Test {
    std::unique_ptr<engine::Engine> eng;
    CameraScript* camera = nullptr;
    engine::GameObject* tv = nullptr;
    engine::GameObject *follow = nullptr, *enemy = nullptr;

    void SetUp() override {
        BadLogic::resetForTests();
        CameraScript::Instance = nullptr;
        eng = std::make_unique<engine::Engine>();
        engine::Scene& s = eng->activeScene();
        engine::GameObject& player = s.createObject("Player");
        player.setTag("Player");
        follow = &s.createObject("FollowPoint", &player.transform());
        enemy = &s.createObject("CenterPoint");
        enemy->transform().setPosition({10, 4, 0});
        tv = &s.createObject("OldTV");
        engine::Tween& tween = tv->addComponent<engine::Tween>();
        tv->setActive(false);
        OldTVScript& old = s.createObject("OldTVHolder").addComponent<OldTVScript>();
        old.twAl = &tween;
        engine::GameObject& cam = s.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -10});
        cam.addComponent<engine::Camera>().orthographicSize = 10;
        camera = &cam.addComponent<CameraScript>();
        camera->OldTV = &old;
        eng->frame();
        camera->enemiesTrans = {&enemy->transform()};
    }
    void TearDown() override {
        eng.reset();
        BadLogic::resetForTests();
    }
    Vec3 at() const { return camera->transform().position(); }
};

} // namespace

TEST_F(CameraRig, GlidesToTheMeanOfItsTargetsThenJumpsAndGlidesAgainWhenOneIsLost) {
    // The first frames glide: 5 % of the remaining way a frame, towards the mean (5, 2).
    const Vec3 before = at();
    eng->frame();
    EXPECT_NEAR(at().x, before.x + (5 - before.x) * 0.05f, 1e-4f);
    EXPECT_NEAR(at().y, before.y + (2 - before.y) * 0.05f, 1e-4f);
    EXPECT_FLOAT_EQ(at().z, -10);
    EXPECT_TRUE(tv->activeSelf()) << "a glide plays the old-TV effect";
    tv->setActive(false);

    // Once the camera has caught up (within 0.05), a check 0.5 real seconds on makes it jump.
    eng->stepRealSeconds(3);
    EXPECT_NEAR(at().x, 5, 0.05f);
    EXPECT_FALSE(camera->styleA);
    enemy->transform().setPosition({14, 4, 0});
    eng->frame();
    EXPECT_FLOAT_EQ(at().x, 7) << "jumping: exactly on the new mean";
    EXPECT_FALSE(tv->activeSelf()) << "no old-TV effect while jumping";

    // A lost target: a glide to what is left (the player alone), with the effect once more.
    engine::destroy(*enemy);
    eng->stepFrames(2);
    EXPECT_TRUE(camera->styleA);
    EXPECT_TRUE(tv->activeSelf());
    EXPECT_GT(at().x, 0.f) << "gliding, not jumping, to the player at 0";
}

TEST_F(CameraRig, ThePlayerCountsAsTheFarthestPointWhenItIsFarther) {
    // Two enemies side by side at (10, 4) and (11, 4) and the player at the origin: the mean is
    // nearer the enemies, so the player is the farthest point the view window is checked on.
    engine::GameObject& second = eng->activeScene().createObject("CenterPoint2");
    second.transform().setPosition({11, 4, 0});
    camera->enemiesTrans.push_back(&second.transform());
    eng->stepRealSeconds(3);
    EXPECT_NEAR(camera->point_Cam_check.x, follow->transform().position().x, 1e-4f);
    EXPECT_NEAR(camera->point_Cam_check.y, follow->transform().position().y, 1e-4f);
}
