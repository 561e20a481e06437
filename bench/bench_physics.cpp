// Physics overhead against raw Box2D: 10 ragdolls of 14 parts (welds, two limited knee hinges)
// dropped on a floor, 3,000 steps at 50 Hz. Once through the engine's world, with a no-op contact
// handler on every body, and once on a bare b2World with identical bodies, shapes, masses and
// joints. A third run drives the same scene through whole engine frames for scale.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {
// Each timed pass runs 3,000 steps of 0.02 s, which is 60 seconds of simulated time, so the falls,
// the impacts and the settling afterwards are all part of the measurement.
constexpr int kRagdolls = 10;
constexpr int kSteps = 3000;
constexpr float kDt = 0.02f;

// Position is relative to the ragdoll's origin and size is the full width and height. The parent
// is an index into kParts, with -1 for the part that has no joint of its own. Both builders read
// this table, so a changed entry alters both scenes alike.
struct PartSpec {
    Vec2 pos;
    Vec2 size;
    int parent;
    int hinge; // 0 weld, 1 left knee, 2 right knee
};
const PartSpec kParts[] = {
    {{0, 0}, {0.5f, 0.8f}, -1, 0},         {{0, 0.8f}, {0.5f, 0.8f}, 0, 0},
    {{0, 1.35f}, {0.2f, 0.3f}, 1, 0},      {{0, 1.8f}, {0.6f, 0.6f}, 2, 0},
    {{-0.55f, 0.9f}, {0.6f, 0.2f}, 1, 0},  {{-1.15f, 0.9f}, {0.6f, 0.2f}, 4, 0},
    {{-1.55f, 0.9f}, {0.2f, 0.2f}, 5, 0},  {{0.55f, 0.9f}, {0.6f, 0.2f}, 1, 0},
    {{1.15f, 0.9f}, {0.6f, 0.2f}, 7, 0},   {{1.55f, 0.9f}, {0.2f, 0.2f}, 8, 0},
    {{-0.15f, -0.8f}, {0.2f, 0.8f}, 0, 0}, {{-0.15f, -1.6f}, {0.2f, 0.8f}, 10, 1},
    {{0.15f, -0.8f}, {0.2f, 0.8f}, 0, 0},  {{0.15f, -1.6f}, {0.2f, 0.8f}, 12, 2},
};
constexpr float kDensity = 4.f;
// Spreads the ragdolls 4 units apart, from x = -18 for the first to x = 18 for the tenth, all
// above the 60-unit floor. The lowest shin reaches 2 units below the origin, so it starts at y = 0
// and drops 4.5 units to the floor's top at -4.5.
Vec2 ragdollOrigin(int i) {
    return {float(i) * 4.f - 18.f, 2.f};
}
// Takes the child part's index. Parts 3, 6, 9 and 12 get a 6 Hz spring, while the other welded
// parts get 0, which makes the weld rigid, so both kinds of weld are exercised.
float weldHz(size_t i) {
    return i % 3 == 0 ? 6.f : 0.f;
}

// The handlers do nearly nothing, so what they add to a run is mainly the cost of dispatching
// contacts. The count shows how many calls were made.
class NoopContacts : public Component {
    ENGINE_COMPONENT(NoopContacts)
public:
    int n = 0;
    void onCollisionEnter(const Collision2D&) override { ++n; }
    void onCollisionStay(const Collision2D&) override { ++n; }
    void onCollisionExit(const Collision2D&) override { ++n; }
};

void buildEngineScene(Scene& scene) {
    // Parts never touch each other, within a ragdoll or between two. The category and mask bits in
    // buildRawWorld must keep saying the same.
    Physics2D::ignoreLayerCollision(8, 8);
    auto& floor = scene.createObject("Floor");
    floor.transform().setPosition({0, -5, 0});
    floor.addComponent<BoxCollider2D>().setSize({60, 1});
    for (int r = 0; r < kRagdolls; ++r) {
        auto& root = scene.createObject("Ragdoll");
        root.transform().setPosition({ragdollOrigin(r), 0});
        std::vector<Rigidbody2D*> bodies;
        for (const PartSpec& p : kParts) {
            auto& go = scene.createObject("Part", &root.transform());
            go.setLayer(8);
            go.transform().setLocalPosition({p.pos, 0});
            go.addComponent<BoxCollider2D>().setSize(p.size);
            auto& b = go.addComponent<Rigidbody2D>();
            b.setMass(p.size.x * p.size.y * kDensity);
            go.addComponent<NoopContacts>();
            bodies.push_back(&b);
        }
        // Joints wait for a second pass, when every part of the ragdoll has its body and a parent
        // index can be turned into a pointer.
        for (size_t i = 0; i < std::size(kParts); ++i) {
            const PartSpec& p = kParts[i];
            if (p.parent < 0) continue;
            GameObject& go = bodies[i]->gameObject();
            if (p.hinge) {
                auto& h = go.addComponent<HingeJoint2D>();
                // The anchor is the top edge of the shin: for part 11, 0.4 above its centre at
                // -1.6 gives -1.2, exactly the bottom edge of the thigh above it.
                h.setAnchor({0, p.size.y * 0.5f});
                h.setLimits(p.hinge == 1 ? JointAngleLimits2D{-10, 43} : JointAngleLimits2D{-43, 10});
                h.setUseLimits(true);
                h.setConnectedBody(bodies[size_t(p.parent)]);
            } else {
                auto& w = go.addComponent<FixedJoint2D>();
                w.setConnectedBody(bodies[size_t(p.parent)]);
                w.setFrequency(weldHz(i));
                w.setDampingRatio(1);
            }
        }
    }
}

// Mirrors buildEngineScene by hand. Friction and angular damping are written out here but left to
// the components' defaults there, so a change to those defaults has to be repeated here to keep
// the comparison fair.
void buildRawWorld(b2World& world) {
    b2BodyDef fd;
    fd.position.Set(0, -5);
    b2Body* floor = world.CreateBody(&fd);
    b2PolygonShape fs;
    // SetAsBox takes half extents, so this is the same 60 by 1 floor.
    fs.SetAsBox(30, 0.5f);
    b2FixtureDef ffd;
    ffd.shape = &fs;
    ffd.friction = 0.4f;
    floor->CreateFixture(&ffd);
    for (int r = 0; r < kRagdolls; ++r) {
        std::vector<b2Body*> bodies;
        for (const PartSpec& p : kParts) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            const Vec2 at = ragdollOrigin(r) + p.pos;
            bd.position.Set(at.x, at.y);
            bd.angularDamping = 0.05f;
            b2Body* b = world.CreateBody(&bd);
            b2PolygonShape s;
            s.SetAsBox(p.size.x * 0.5f, p.size.y * 0.5f);
            b2FixtureDef f;
            f.shape = &s;
            f.density = kDensity;
            f.friction = 0.4f;
            // The floor keeps Box2D's default category 1 and full mask. Part against floor passes
            // both ways, but part against part fails because mask 1 does not include category 2.
            f.filter.categoryBits = 2; // parts collide with the floor only, as layer 8 does
            f.filter.maskBits = 1;
            b->CreateFixture(&f);
            bodies.push_back(b);
        }
        for (size_t i = 0; i < std::size(kParts); ++i) {
            const PartSpec& p = kParts[i];
            if (p.parent < 0) continue;
            b2Body* a = bodies[size_t(p.parent)];
            b2Body* b = bodies[i];
            if (p.hinge) {
                b2RevoluteJointDef d;
                d.Initialize(a, b, b->GetWorldPoint({0, p.size.y * 0.5f}));
                d.enableLimit = true;
                d.lowerAngle = (p.hinge == 1 ? -10.f : -43.f) * kDeg2Rad;
                d.upperAngle = (p.hinge == 1 ? 43.f : 10.f) * kDeg2Rad;
                world.CreateJoint(&d);
            } else {
                b2WeldJointDef d;
                d.Initialize(a, b, b->GetPosition());
                // Stiffness is worked out from the rotational inertia of both bodies, so their
                // fixtures must already be attached. At 0 Hz both stiffness and damping come out
                // as 0, which Box2D treats as a rigid weld.
                b2AngularStiffness(d.stiffness, d.damping, weldHz(i), 1.f, a, b);
                world.CreateJoint(&d);
            }
        }
    }
}

void BM_EngineWorld(benchmark::State& st) {
    int64_t contacts = 0;
    int awake = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto eng = std::make_unique<Engine>(std::make_unique<VirtualClock>(kDt));
        // The reset comes before the scene is built, because building it sets the layer 8 rule in
        // these shared settings.
        Physics2D::resetSettings();
        buildEngineScene(eng->activeScene());
        PhysicsWorld& w = PhysicsWorld::of(eng->activeScene());
        st.ResumeTiming();
        // Steps the physics world directly, so no engine frame runs around the steps and the time
        // can be set against the raw loop.
        for (int i = 0; i < kSteps; ++i)
            w.fixedStep(kDt);
        st.PauseTiming();
        // Restarted on every pass, so the counter reports the last pass only, whereas contacts add
        // up over all passes and are divided by the iterations at the end.
        awake = 0;
        for (auto* b : eng->findObjectsOfType<Rigidbody2D>())
            awake += b->isAwake();
        for (auto* c : eng->findObjectsOfType<NoopContacts>())
            contacts += c->n;
        // The counts above live in the engine's components and must be read first. Destroying the
        // engine while the clock is paused keeps teardown out of the result.
        eng.reset();
        st.ResumeTiming();
    }
    st.counters["handlerCalls/run"] = benchmark::Counter(double(contacts) / double(st.iterations()));
    st.counters["awakeAtEnd"] = awake;
}

void BM_RawBox2D(benchmark::State& st) {
    int awake = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
        buildRawWorld(*world);
        st.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            world->Step(kDt, 8, 3);
        st.PauseTiming();
        awake = 0;
        // This list holds every body, the floor included, while the engine run counts only
        // Rigidbody2D components, which its floor does not have.
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
            awake += b->IsAwake();
        world.reset();
        st.ResumeTiming();
    }
    st.counters["awakeAtEnd"] = awake;
}

void BM_EngineFrames(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        auto eng = std::make_unique<Engine>(std::make_unique<VirtualClock>(kDt));
        Physics2D::resetSettings();
        buildEngineScene(eng->activeScene());
        st.ResumeTiming();
        // Whole frames instead of bare physics steps, with a clock built on the same 0.02 s, so
        // the gap to BM_EngineWorld shows what the rest of the frame costs.
        eng->stepFrames(kSteps);
        st.PauseTiming();
        eng.reset();
        st.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_RawBox2D)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EngineWorld)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EngineFrames)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
