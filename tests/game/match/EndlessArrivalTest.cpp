// Newcomers of the endless scene arrive on their feet: at a spawn point below the arena's gravity
// line (a fighter above it falls to the ceiling), head above feet and not flung about in their
// first second, and two arriving together come in at different spawn points.
#include "../fighter/FighterFixture.h"

#include "engine/assets/SceneDocuments.h"
#include "engine/services/AdService.h"
#include "engine/storage/SettingsStore.h"
#include "game/movement/MovementScript.h"
#include "game/services/AdsManager.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// The fixture loads the real endless scene and hands it over once the fight is running. The spawn
// point test further down does not use it and builds its own small scene.
struct EndlessArrival : ::testing::Test {
    SettingsStore store;
    std::unique_ptr<Engine> eng;

    void SetUp() override {
        // The fighters' statics outlive an engine, so they are reset before the scene is loaded
        // and again after it is gone.
        fighters::resetStatics();
        SettingsStore::setInstance(&store);
        AdsManager::useScriptedAds();
        std::string error;
        ASSERT_TRUE(Physics2D::loadSettingsFile((contentDir() / "physics.json").string(), error)) << error;
        eng = std::make_unique<Engine>();
        registerContentScenes(eng->scenes());
        ASSERT_TRUE(eng->loadSceneNow("EndlessMode"));
        eng->stepRealSeconds(5); // the match starts by itself after its countdown
        // A fatal failure in SetUp keeps the test body from running, so a body can rely on the
        // countdown being over.
        ASSERT_FALSE(BadLogic::pause);
    }
    void TearDown() override {
        // The engine and its scene go while the settings store and the ad service are still in
        // place. Only then are those taken away.
        eng.reset();
        setAdService(nullptr);
        SettingsStore::setInstance(nullptr);
        Physics2D::resetSettings();
        fighters::resetStatics();
    }
    std::vector<GameObject*> livingEnemies() const {
        std::vector<GameObject*> out;
        for (GameObject* go : findAllWithTag("Enemy"))
            if (go->activeInHierarchy() && !go->getComponent<HealthScript>()->deathed) out.push_back(go);
        return out;
    }
    static float lowestFoot(GameObject& f) {
        // If neither leg is found the result stays at 1e9, so the check that the head is higher
        // fails instead of passing unnoticed.
        float y = 1e9f;
        for (const char* leg : {"3Quad_Leg_Left (1)", "3Quad_Leg_Right (1)"})
            if (Transform* t = f.transform().findDeep(leg)) y = std::min(y, t->position().y);
        return y;
    }
};

} // namespace

TEST_F(EndlessArrival, NewcomersComeInOnTheFloorSideUprightAndCalm) {
    // These pointers are kept to tell old fighters from new. After the deaths they are only
    // compared and never followed, so it does not matter whether the old objects still exist.
    std::vector<GameObject*> placed = livingEnemies();
    ASSERT_EQ(placed.size(), 2u);
    for (GameObject* p : placed)
        p->getComponent<HealthScript>()->death(); // two deaths in the same frame
    eng->stepRealSeconds(1.05);
    std::vector<GameObject*> fresh;
    for (GameObject* go : livingEnemies())
        if (std::find(placed.begin(), placed.end(), go) == placed.end()) fresh.push_back(go);
    ASSERT_EQ(fresh.size(), 2u) << "each death replaced";
    EXPECT_GT(std::fabs(fresh[0]->transform().position().x - fresh[1]->transform().position().x), 2.f)
        << "not one inside the other";

    // The first round checks the newcomers before another frame runs, so their state on being
    // found is covered as well as the 59 frames after it.
    for (int frame = 0; frame < 60; ++frame) {
        for (GameObject* f : fresh) {
            SCOPED_TRACE(::testing::Message() << f->name() << " frame " << frame);
            MovementScript* move = f->getComponent<MovementScript>();
            ASSERT_NE(move, nullptr);
            ASSERT_TRUE(move->rigi2d);
            Rigidbody2D& body = *move->rigi2d;
            EXPECT_LT(body.position().y, 0.f) << "stays on the floor side of the gravity line";
            EXPECT_GT(body.gravityScale(), 0.f) << "falls towards the floor";
            EXPECT_LT(body.velocity().length(), 15.f) << "not flung";
            Transform* head = f->transform().findDeep("HeadPlayer");
            ASSERT_NE(head, nullptr);
            EXPECT_GT(head->position().y, lowestFoot(*f)) << "head above its feet";
        }
        eng->frame();
    }
}

// Four points lie at x -18, -7, 7 and 18, and the reference position is x -10. Their distances
// along x are 8, 3, 17 and 28.
TEST(EndlessSpawnPoints, AFreePointIsPreferredAndTheFarthestServesWhenAllAreTaken) {
    fighters::resetStatics();
    Engine eng;
    std::vector<Transform*> points;
    auto& s = eng.activeScene().createObject("S").addComponent<EndlessModeManager>();
    for (float x : {-18.f, -7.f, 7.f, 18.f}) {
        Transform& t = eng.activeScene().createObject("P").transform();
        t.setPosition({x, -2, 0});
        s.posSpawn.emplace_back(&t);
    }
    // A tag, a HealthScript and a position are enough to occupy a point. The fighter stands at y
    // -5 and the points at -2, so a point counts as taken without an exact match.
    auto fighterAt = [&](float x) {
        GameObject& g = eng.activeScene().createObject("Fighter");
        g.setTag("Enemy");
        g.addComponent<HealthScript>();
        g.transform().setPosition({x, -5, 0});
        return &g;
    };
    EXPECT_EQ(s.freeSpawnPoint({-10, -3, 0}).x, 18.f) << "nobody there: the farthest";
    // 17 is one unit from the point at 18, near enough to take it. The next farthest is 7, at
    // index 2.
    fighterAt(17);
    EXPECT_EQ(s.freeSpawnPoint({-10, -3, 0}).x, 7.f) << "the farthest is taken: the next farthest free one";
    EXPECT_EQ(s.indexMax, 2);
    for (float x : {-18.f, -7.f, 7.f})
        fighterAt(x);
    // With a fighter at each point none is free, so the choice falls back to the plain farthest,
    // 18 at index 3, although it is taken.
    EXPECT_EQ(s.freeSpawnPoint({-10, -3, 0}).x, 18.f) << "all taken: the farthest";
    EXPECT_EQ(s.indexMax, 3);
    fighters::resetStatics();
}
