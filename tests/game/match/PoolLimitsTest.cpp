// Counts that make objects while the game runs (spawner pools, the bullet pool, effect pools,
// floating text pools, particle systems) have a limit: content past it is refused where it loads,
// by the game and the check alike, and a count set past it another way is cut to the limit, with
// a log line, where the objects are made.
#include "../fighter/FighterFixture.h"

#include "engine/assets/Documents.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/fighter/CreateObjectPooling.h"
#include "game/fighter/TextCoinManager.h"
#include "game/match/EndlessModeManager.h"
#include "game/match/VikingSpawnEnemy.h"
#include "game/weapons/BulletPoolingManager.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <functional>

using namespace engine;
using fighters::FighterTest;

namespace {
// Checks the count limits at two places. The first test loads a scene document for each limited
// field and expects values outside the range to be refused with an exact message. The second sets
// the fields directly in code, past the loader, and expects the component to cut the count and log
// it when it makes its objects. The limits are written out here as numbers, so changing one in the
// game means changing it in both tests.
struct PoolLimits : FighterTest {};

struct Limit {
    const char* type;
    const char* field;
    int max;
};
// Each max is itself allowed, and the lower end is 0 throughout. A component with two limited
// counts has a row for each, as ParticleSystem does.
const Limit kLimits[] = {
    {"VikingSpawnEnemy", "maxEnemy", 50},      {"EndlessModeManager", "maxEnemy", 50},
    {"BulletPoolingManager", "numberBullet", 256}, {"CreateObjectPooling", "maxnumOb", 256},
    {"TextCoinManager", "maxNum", 64},         {"SkillTextManager", "maxNum", 64},
    {"ParticleSystem", "maxParticles", 10000}, {"ParticleSystem", "burstCount", 10000},
};
} // namespace

TEST_F(PoolLimits, ContentPastACountsLimitIsRefusedWhenItLoads) {
    for (const Limit& l : kLimits) {
        // Tries both ends of the range and values just outside it. For a max of 50, 0 and 50 load,
        // while 51, INT_MAX and -1 are refused. The casts give all five the same type, which the
        // braced list needs.
        for (long long value : {0LL, static_cast<long long>(l.max), l.max + 1LL, static_cast<long long>(INT_MAX), -1LL}) {
            SCOPED_TRACE(std::string(l.type) + "." + l.field + " = " + std::to_string(value));
            nlohmann::ordered_json fields = nlohmann::ordered_json::object();
            fields[l.field] = value;
            // The object is inactive, so the test is about reading the field and not about filling
            // a pool of the largest size.
            nlohmann::ordered_json doc = {
                {"objects", {{{"name", "Pool"}, {"active", false}, {"components", {{l.type, fields}}}}}}};
            ContentProblems problems;
            Scene scene("t", -1);
            const bool ok = buildSceneDocument(doc, "t.json", scene, problems);
            if (value >= 0 && value <= l.max) {
                EXPECT_TRUE(ok) << problems.lines()[0];
            } else {
                EXPECT_FALSE(ok);
                // Stops here unless there is exactly one problem, since the next check reads the
                // first line.
                ASSERT_EQ(problems.size(), 1u);
                // The message prints large numbers with six significant digits, so INT_MAX reads
                // 2.14748e+09, while a value such as 10001 is still written in full.
                EXPECT_EQ(problems.lines()[0], "t.json: /objects/0/components/" + std::string(l.type) + "/" +
                                                   l.field + ": expected a number from 0 to " +
                                                   std::to_string(l.max) + ", got " +
                                                   (value == INT_MAX ? std::string("2.14748e+09")
                                                                     : std::to_string(value)));
            }
        }
    }
}

TEST_F(PoolLimits, ACountSetPastItsLimitIsCutWhereTheObjectsAreMadeWithALogLine) {
    struct Case {
        const char* what;
        /// Makes the pool with its count at `asked` and returns how many objects (or particles) it made.
        std::function<size_t(int asked)> make;
        int max;
        const char* line; ///< the start of the log line
    };
    // A component added to an inactive object does not wake yet, so its prefab and count can be
    // set first. Switching the object on afterwards makes the pool with those values.
    auto inactive = [&](const char* name) -> GameObject& {
        GameObject& go = eng->activeScene().createObject(name);
        go.setActive(false);
        return go;
    };
    // Each function is called twice, with 3 and then with INT_MAX, and creates a new object each
    // time, so the second pool does not build on the first. The lambdas capture by reference,
    // which works because they are used only inside this test.
    const Case cases[] = {
        {"the wave spawner",
         [&](int asked) {
             GameObject& go = inactive("Waves");
             auto& s = go.addComponent<VikingSpawnEnemy>();
             s.enemies = {Prefab::load("fighters/enemy_basic")};
             s.maxEnemy = asked;
             go.setActive(true);
             eng->frame();
             return s.transEnemy.size();
         },
         50, "VikingSpawnEnemy on 'Waves': maxEnemy 2147483647 is out of range 0..50: using 50"},
        {"the bullet pool",
         [&](int asked) {
             GameObject& go = inactive("Bullets");
             auto& b = go.addComponent<BulletPoolingManager>();
             b.prefBullet = Prefab::load("weapons/bullet");
             b.numberBullet = asked;
             go.setActive(true);
             eng->frame();
             return b.go.size();
         },
         256, "BulletPoolingManager on 'Bullets': numberBullet 2147483647 is out of range 0..256: using 256"},
        {"an effect pool",
         [&](int asked) {
             GameObject& go = inactive("Sparks");
             auto& p = go.addComponent<CreateObjectPooling>();
             p.pref = Prefab::load("effects/spark");
             p.maxnumOb = asked;
             go.setActive(true);
             // Counted without running a frame, unlike the other pools here: this one is already
             // filled when the object is switched on.
             return p.objectsPool.size();
         },
         256, "CreateObjectPooling on 'Sparks': maxnumOb 2147483647 is out of range 0..256: using 256"},
        {"a floating text pool",
         [&](int asked) {
             GameObject& go = inactive("CoinTexts");
             auto& t = go.addComponent<TextCoinManager>();
             t.pref = Prefab::load("effects/coin_text");
             t.maxNum = asked;
             go.setActive(true);
             eng->frame();
             return t.Gos.size();
         },
         64, "TextCoinManager on 'CoinTexts': maxNum 2147483647 is out of range 0..64: using 64"},
        {"a particle system",
         [&](int asked) {
             // This object is active from the start, so the system wakes with its default values
             // before the fields below are set. That is why it has to be cleared and played again.
             GameObject& go = eng->activeScene().createObject("Burst");
             auto& p = go.addComponent<ParticleSystem>();
             p.playOnAwake = false;
             p.maxParticles = asked;
             // Both counts are raised together, because the particles made depend on the burst as
             // well as on the maximum. Only the log line for maxParticles is checked.
             p.burstCount = asked;
             p.clear(); // the burst it played when it woke
             p.play();
             return static_cast<size_t>(p.particleCount());
         },
         10000, "ParticleSystem on 'Burst': maxParticles 2147483647 is out of range 0..10000: using 10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps an earlier case's log lines from satisfying or
        // breaking the checks below.
        log::LogCapture log;
        EXPECT_EQ(c.make(3), 3u) << "a count within the limit is kept";
        // Has to run before the INT_MAX call, which writes such a line into the same capture. For
        // the bullet pool, 3 gives 3 objects and no line, then INT_MAX gives 256 and the line.
        EXPECT_FALSE(log.contains("out of range"));
        EXPECT_EQ(c.make(INT_MAX), static_cast<size_t>(c.max));
        EXPECT_TRUE(log.contains(c.line));
    }
}
