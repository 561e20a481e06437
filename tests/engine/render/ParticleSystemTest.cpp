/*
 * Checks a particle system's life in game time: burst and continuous emission, the end of
 * emission, ageing, and the return to the stopped state. The fixture builds a system with short,
 * known settings on an inactive object and then activates it. Tests move time either through
 * engine frames, which apply the time scale, or through simulate(), which steps one system
 * directly. Time and the random generator are shared by the whole process, so Time is reset around
 * each test and the test that compares random results seeds first.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override { Time::reset(); }
    void TearDown() override { Time::reset(); }
    ParticleSystem& makeSystem(bool playOnAwake = false) {
        // Configured while inactive, as content is, so playOnAwake sees the settings.
        GameObject& go = engine.activeScene().createObject("Sparks");
        go.setActive(false);
        auto& ps = go.addComponent<ParticleSystem>();
        ps.playOnAwake = playOnAwake;
        ps.burstCount = 8;
        ps.startLifetime = 0.5f;
        // Shorter than the 0.5 s lifetime, so there is a stretch in which emission has ended but
        // particles still live.
        ps.duration = 0.2f;
        go.setActive(true);
        return ps;
    }
    Engine engine; // 1/60 s frames
};

TEST_F(ParticleTest, BurstLivesItsLifetimeThenTheSystemStops) {
    ParticleSystem& ps = makeSystem();
    EXPECT_TRUE(ps.isStopped());
    ps.play();
    EXPECT_EQ(ps.particleCount(), 8);
    EXPECT_FALSE(ps.isStopped());
    // 0.4 s is past the duration but within the lifetime; the further 0.15 s below brings the
    // burst's age to 0.55 s, past its end.
    engine.stepRealSeconds(0.4);
    EXPECT_EQ(ps.particleCount(), 8);
    EXPECT_FALSE(ps.isEmitting()); // duration 0.2 is over
    EXPECT_FALSE(ps.isStopped());  // but particles still live
    engine.stepRealSeconds(0.15);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());
    // An idle system sits out its frames; played or emitted into again, it ages its particles.
    engine.stepFrames(5);
    ps.play();
    engine.stepRealSeconds(0.6);
    EXPECT_EQ(ps.particleCount(), 0) << "a burst played after going idle";
    engine.stepFrames(5);
    ps.emit(3);
    EXPECT_EQ(ps.particleCount(), 3);
    engine.stepRealSeconds(0.6);
    EXPECT_EQ(ps.particleCount(), 0) << "particles emitted after going idle";
}

TEST_F(ParticleTest, StopKeepsLiveParticlesClearRemovesThem) {
    ParticleSystem& ps = makeSystem();
    ps.looping = true;
    ps.rateOverTime = 60;
    ps.play();
    // 30 frames are 0.5 s, so a rate of 60 adds about 30 particles. The bound of 28 does not
    // depend on whether the burst, which also lives 0.5 s, has just expired.
    engine.stepFrames(30);
    const int alive = ps.particleCount();
    EXPECT_GT(alive, 8 + 20);
    ps.stop();
    // stop() only ends emission; the system counts as stopped once its last particle is gone,
    // which clear() brings about at once.
    EXPECT_FALSE(ps.isStopped());
    engine.frame();
    EXPECT_LE(ps.particleCount(), alive); // no new ones
    ps.clear();
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());
    // clear while emitting keeps emitting
    ps.play();
    ps.clear();
    EXPECT_FALSE(ps.isStopped());
    engine.frame();
    // One frame at 60 per second emits one particle. A count of 1 also shows that clear() does not
    // make the burst fire again.
    EXPECT_EQ(ps.particleCount(), 1);
}

TEST_F(ParticleTest, RunsOnGameTimeSoItFreezesAtTimeScaleZero) {
    ParticleSystem& ps = makeSystem();
    ps.play();
    Time::timeScale = 0;
    engine.stepRealSeconds(2.0);
    EXPECT_EQ(ps.particleCount(), 8);
    Time::timeScale = 0.5f; // slow motion: half a second of game time takes a whole real second
    // 0.9 real seconds at half speed are 0.45 s of game time, just under the lifetime; 0.2 more
    // make 0.55 s.
    engine.stepRealSeconds(0.9);
    EXPECT_EQ(ps.particleCount(), 8);
    engine.stepRealSeconds(0.2);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleTest, PlayOnAwakeRestartsEachTimeThePooledObjectIsShown) {
    ParticleSystem& ps = makeSystem(true);
    EXPECT_EQ(ps.particleCount(), 8);
    engine.stepRealSeconds(1.0);
    EXPECT_TRUE(ps.isStopped());
    ps.gameObject().setActive(false);
    ps.gameObject().setActive(true);
    EXPECT_EQ(ps.particleCount(), 8);
}

TEST_F(ParticleTest, SizeColourSpeedAndGravityOverLife) {
    ParticleSystem& ps = makeSystem();
    ps.burstCount = 1;
    // No spread and no gravity leave a straight path, so the position can be worked out exactly.
    ps.spreadAngle = 0;
    ps.startSpeed = 10;
    ps.gravity = 0;
    ps.startSize = 1;
    ps.endSize = 0;
    ps.startColor = {1, 0, 0, 1};
    ps.endColor = {0, 0, 1, 0};
    ps.startLifetime = 1;
    ps.transform().setPosition({2, 3, 0});
    ps.transform().setRotation(-90); // up turned to the right
    ps.play();
    // Half of the 1 s lifetime: 10 units per second carry the particle 5 units to the right, from
    // x 2 to 7, and size and colour are halfway between start and end.
    ps.simulate(0.5f);
    ASSERT_EQ(ps.particleCount(), 1);
    const auto& p = ps.particles()[0];
    EXPECT_NEAR(p.position.x, 7, 1e-3);
    EXPECT_NEAR(p.position.y, 3, 1e-3);
    EXPECT_NEAR(ps.sizeOf(p), 0.5f, 1e-4);
    EXPECT_NEAR(ps.colorOf(p).r, 0.5f, 1e-4);
    EXPECT_NEAR(ps.colorOf(p).a, 0.5f, 1e-4);
    ps.clear();
    ps.gravity = 10;
    ps.transform().setRotation(0);
    ps.play();
    // Small steps matter here: a single 0.5 s step would drop the particle by 2.5. Fifty steps
    // drop it by 10 × 0.01² × (1 + … + 50) = 1.275, giving 6.725, within the tolerance.
    for (int i = 0; i < 50; ++i)
        ps.simulate(0.01f);
    // up at 10 u/s under 10 u/s² for 0.5 s: y = 3 + 5 − 1.25 (semi-implicit steps land close)
    EXPECT_NEAR(ps.particles()[0].position.y, 6.75f, 0.06f);
}

TEST_F(ParticleTest, CapAndSameSeedSameParticles) {
    ParticleSystem& ps = makeSystem();
    ps.maxParticles = 5;
    ps.play();
    EXPECT_EQ(ps.particleCount(), 5);
    ps.maxParticles = 100;
    ps.speedVariation = 0.5f;
    ps.lifetimeVariation = 0.5f;
    // Seeds before play(), since the variations are drawn at emission, and folds position and
    // lifetime into one number per particle so that a difference in any of them shows.
    auto run = [&] {
        Random::seed(42);
        ps.clear();
        ps.play();
        ps.simulate(0.1f);
        std::vector<float> xs;
        for (const auto& p : ps.particles())
            xs.push_back(p.position.x + p.position.y * 7 + p.lifetime * 13);
        return xs;
    };
    const std::vector<float> first = run();
    EXPECT_EQ(first, run());
    Random::seed(43);
    ps.clear();
    ps.play();
    ps.simulate(0.1f);
    const auto& p = ps.particles()[0];
    EXPECT_NE(p.position.x + p.position.y * 7 + p.lifetime * 13, first[0]);
}

TEST_F(ParticleTest, AnAbsurdRateFillsToTheCapAndNoFurther) {
    ParticleSystem& ps = makeSystem();
    ps.burstCount = 0;
    ps.looping = true;
    ps.maxParticles = 50;
    ps.startLifetime = 10;
    // At 1e12 per second a 0.1 s step asks for 1e11 particles, more than a 32-bit int holds, and
    // infinity gives no finite count at all, so the cap has to bound the work. The 10 s lifetime
    // keeps particles from expiring and making room between the two steps.
    for (float rate : {1e12f, std::numeric_limits<float>::infinity()}) {
        ps.clear();
        ps.rateOverTime = rate;
        ps.play();
        ps.simulate(0.1f);
        EXPECT_EQ(ps.particleCount(), 50) << rate;
        ps.simulate(0.1f);
        EXPECT_EQ(ps.particleCount(), 50) << rate;
    }
}

TEST_F(ParticleTest, InstantiatedCopyHasSettingsButNoParticles) {
    ParticleSystem& ps = makeSystem();
    ps.burstCount = 3;
    ps.looping = true;
    ps.play();
    ps.gameObject().setActive(false);
    GameObject& copy = instantiate(ps.gameObject());
    auto* c = copy.getComponent<ParticleSystem>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->burstCount, 3);
    EXPECT_TRUE(c->looping);
    // The source has been played, so an empty, stopped copy shows that running state stays behind
    // while the settings come along.
    EXPECT_EQ(c->particleCount(), 0);
    EXPECT_TRUE(c->isStopped());
}

} // namespace
} // namespace engine
