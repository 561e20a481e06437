// Game speed and zoom of a fight: the three camera sizes and which way the camera may move in
// and out of a hit slow motion, how long a slow motion lasts and how a second blow extends it,
// and that a paused match is left alone.
#include "game/camera/SlowMotionScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/match/GUIManager.h"
#include "game/state/BadLogic.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct SlowMotion : ::testing::Test {
    std::unique_ptr<engine::Engine> eng;
    engine::Camera* cam = nullptr;
    SlowMotionScript* slow = nullptr;

    void SetUp() override {
        BadLogic::resetForTests();
        GUIManager::Instance = nullptr;
        SlowMotionScript::Instance = nullptr;
        eng = std::make_unique<engine::Engine>();
        // A match controller that waits for its start button, so that nothing but the test
        // starts the fight.
        GUIManager& match = eng->activeScene().createObject("Match").addComponent<GUIManager>();
        match.MissionPanel = &eng->activeScene().createObject("MissionPanel");
        engine::GameObject& camera = eng->activeScene().createObject("Main Camera");
        camera.setTag("MainCamera");
        cam = &camera.addComponent<engine::Camera>();
        slow = &camera.addComponent<SlowMotionScript>();
        slow->ortgSizeMin = 9;
        slow->ortgSizeNormal = 10;
        slow->ortgSizeMax = 11;
        slow->speedZoomOut = 4;
        slow->timeScale = 1;
        slow->timeSacleOnHit = 0.2f;
        slow->realtimeCDOnHit = 0.1f;
        eng->frame();
        // The countdown is over (it glides the camera down to the normal size): the fight runs.
        slow->camstart = false;
        cam->orthographicSize = slow->ortgSizeNormal;
        BadLogic::pause = false;
    }
    void TearDown() override {
        eng.reset();
        BadLogic::resetForTests();
        engine::Time::timeScale = 1;
    }
    float size() const { return cam->orthographicSize; }
};

} // namespace

TEST_F(SlowMotion, ZoomsOutToItsLargestSizeInToNormalAndInFurtherOnlyForAHit) {
    EXPECT_FLOAT_EQ(slow->ortgSizeMax, 13) << "the largest size is raised by 2 at start";

    // Fighters outside the view window: out, at speedZoomOut a game second, up to the largest.
    slow->lookedPlayer = false;
    eng->stepRealSeconds(10);
    EXPECT_GT(size(), 13.f - 0.1f);
    EXPECT_LE(size(), 13.f + 4.f / 60.f) << "the zoom-out stops at the largest size";

    // Back inside: in by 0.1 a frame down to the normal size, and no further.
    slow->lookedPlayer = true;
    eng->stepRealSeconds(3);
    EXPECT_LE(size(), 10.f);
    EXPECT_GT(size(), 10.f - 0.1f) << "without a hit the zoom-in stops at the normal size";

    // A hit slow motion with the fighters in the window zooms in further, down to the smallest.
    for (int i = 0; i < 120; ++i) {
        slow->_SlowOnHit();
        eng->frame();
    }
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.2f) << "the hit slow motion's speed";
    EXPECT_LE(size(), 9.f);
    EXPECT_GT(size(), 9.f - 0.1f) << "the hit zoom stops at the smallest size";

    // In slow motion a fighter leaving the window does not zoom the camera out.
    slow->lookedPlayer = false;
    const float held = size();
    for (int i = 0; i < 60; ++i) {
        slow->_SlowOnHit();
        eng->frame();
    }
    EXPECT_FLOAT_EQ(size(), held) << "no zoom-out during a slow motion";

    slow->SetCamNormal();
    EXPECT_FLOAT_EQ(size(), slow->ortgSizeReset);
}

TEST_F(SlowMotion, AHitSlowsTheGameForItsRealTimeAndASecondHitExtendsIt) {
    eng->frame();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
    const double t0 = engine::Time::realtimeSinceStartup;
    slow->_SlowOnHit();
    eng->frame();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.2f);
    EXPECT_NEAR(engine::Time::fixedDeltaTime, 0.2f * 0.02f, 1e-6f) << "50 physics steps a real second";
    // A second blow before the first slow motion ends: it runs one more slow-motion length.
    while (engine::Time::realtimeSinceStartup - t0 < 0.06)
        eng->frame();
    slow->_SlowOnHit();
    while (engine::Time::realtimeSinceStartup - t0 < 0.15)
        eng->frame();
    EXPECT_TRUE(slow->slowOnHit) << "extended past the first 0.1 s";
    while (engine::Time::realtimeSinceStartup - t0 < 0.25)
        eng->frame();
    EXPECT_FALSE(slow->slowOnHit) << "over 0.1 s after the extension began";
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
}

TEST_F(SlowMotion, APausedMatchKeepsItsSpeedAndSize) {
    BadLogic::pause = true;
    engine::Time::timeScale = 0;
    const float before = size();
    slow->lookedPlayer = false;
    slow->_SlowOnHit();
    eng->stepRealSeconds(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.f);
    EXPECT_FLOAT_EQ(size(), before);
}
