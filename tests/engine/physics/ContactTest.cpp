#include "PhysicsFixture.h"

#include <algorithm>
#include <utility>

using namespace engine;
using test::contactLog;
using test::PhysicsTest;

// Trigger stay is made once per step (the physics engine only reports begin and end for triggers).
TEST_F(PhysicsTest, TriggerStayEveryStepExitOnce) {
    struct Case {
        double frameLength;
        int framesInside;
        int staysExpected; // steps inside after the entering one
    };
    const Case cases[] = {{0.02, 8, 7}, {0.04, 4, 7}, {0.01, 16, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameLength);
        restart(c.frameLength);
        noGravity();
        auto& zone = staticBox("Zone", {0, 0}, {2, 2}, true);
        auto& ball = box("Ball", {5, 0}, {0.5f, 0.5f});
        auto& pz = test::PhysicsTest::probe(zone);
        auto& pb = test::PhysicsTest::probe(ball);
        frames(2);
        ball.transform().setPosition({0, 0, 0});
        const int64_t s0 = world().stepCount();
        while (world().stepCount() < s0 + 8)
            frames(1);
        EXPECT_EQ(pz.tEnters, 1);
        EXPECT_EQ(pb.tEnters, 1);
        EXPECT_EQ(pz.tStays, c.staysExpected);
        EXPECT_EQ(pb.tStays, c.staysExpected);
        EXPECT_EQ(pz.enters + pz.stays, 0); // a trigger never reports collisions
        ball.transform().setPosition({5, 0, 0});
        while (world().stepCount() < s0 + 20)
            frames(1);
        EXPECT_EQ(pz.tExits, 1);
        EXPECT_EQ(pb.tExits, 1);
        EXPECT_EQ(pz.tStays, c.staysExpected);
        const std::vector<std::string> want = {
            std::to_string(s0 + 1) + ":Zone.tenter(Ball)", std::to_string(s0 + 1) + ":Ball.tenter(Zone)",
            std::to_string(s0 + 9) + ":Zone.texit(Ball)", std::to_string(s0 + 9) + ":Ball.texit(Zone)"};
        EXPECT_EQ(contactLog(), want);
        eng.reset();
    }
}

TEST_F(PhysicsTest, NoStayWhileBothBodiesSleep) {
    auto& floor = staticBox("Floor", {0, -1}, {20, 1});
    auto& crate = box("Crate", {0, 0.2f});
    auto& p = probe(floor);
    frames(150); // lands and falls asleep
    ASSERT_FALSE(rb(crate).isAwake());
    const int stays = p.stays;
    frames(20);
    EXPECT_EQ(p.stays, stays);
    EXPECT_EQ(p.exits, 0);
    rb(crate).wakeUp();
    frames(1);
    EXPECT_EQ(p.stays, stays + 1);
    EXPECT_EQ(p.enters, 1);
}

// Receivers: the collider's object, and the object holding its body when that is another one.
// The point is the first world contact point; the normal points towards the receiver.
TEST_F(PhysicsTest, CollisionReceiversAndContactData) {
    auto& floor = staticBox("Floor", {0, -1}, {20, 1});
    auto& fighter = scene().createObject("Fighter");
    fighter.transform().setPosition({0, 1, 0});
    auto& body = fighter.addComponent<Rigidbody2D>();
    auto& foot = scene().createObject("Foot", &fighter.transform());
    foot.transform().setLocalPosition({0.5f, -0.5f, 0});
    foot.addComponent<BoxCollider2D>().setSize({0.5f, 0.5f});
    auto& pf = probe(floor);
    auto& pfoot = probe(foot);
    auto& pbody = probe(fighter);
    ASSERT_EQ(foot.getComponent<BoxCollider2D>()->attachedRigidbody(), &body);
    frames(60);
    EXPECT_EQ(pf.enters, 1);
    EXPECT_EQ(pfoot.enters, 1);
    EXPECT_EQ(pbody.enters, 1);
    EXPECT_GT(pbody.stays, 10);
    // The floor sees the fighter (the body's object) through the foot collider.
    EXPECT_EQ(pf.last.collider, foot.getComponent<BoxCollider2D>());
    EXPECT_EQ(pf.last.gameObject, &fighter);
    EXPECT_EQ(pf.last.rigidbody, &body);
    EXPECT_EQ(pfoot.last.gameObject, &floor);
    EXPECT_EQ(pfoot.last.rigidbody, nullptr);
    ASSERT_GE(pfoot.last.contactCount, 1);
    EXPECT_NEAR(pfoot.last.getContact(0).point.y, -0.5f, 0.02f);
    EXPECT_NEAR(pfoot.last.getContact(0).normal.y, 1.f, 1e-3f); // from the floor up to the foot
    EXPECT_NEAR(pf.last.getContact(0).normal.y, -1.f, 1e-3f);
}

// Relative velocity at the moment of impact.
TEST_F(PhysicsTest, CollisionEnterCarriesRelativeVelocity) {
    noGravity();
    auto& wall = staticBox("Wall", {3, 0}, {1, 4});
    auto& ball = box("Ball", {0, 0}, {0.5f, 0.5f});
    rb(ball).setVelocity({10, 0});
    Vec2 seen;
    auto& pw = probe(wall);
    pw.onEnter = [&](test::ContactProbe&, const Collision2D& c) { seen = c.relativeVelocity; };
    frames(30);
    ASSERT_EQ(pw.enters, 1);
    EXPECT_NEAR(seen.x, 10.f, 0.5f); // the ball's velocity minus the wall's (0)
}

// Destroying either side, now or deferred, from outside or inside a handler: the other side
// gets exactly one exit, the dead side nothing more, and nothing dangles (run under ASan).
TEST_F(PhysicsTest, DestroyMidContactIsSafe) {
    enum How { Deferred, NowOutside, NowInOwnHandler, NowInOtherHandler, DeactivateInHandler };
    for (How how : {Deferred, NowOutside, NowInOwnHandler, NowInOtherHandler, DeactivateInHandler}) {
        SCOPED_TRACE(int(how));
        restart(0.02);
        auto& floor = staticBox("Floor", {0, -1}, {20, 1});
        auto& crate = box("Crate", {0, 0.05f});
        auto& pf = probe(floor);
        auto& pc = probe(crate);
        Ref<GameObject> crateRef = crate;
        if (how == NowInOwnHandler)
            pc.onEnter = [&](test::ContactProbe& self, const Collision2D&) {
                eng->destroyNow(self.gameObject());
            };
        if (how == NowInOtherHandler)
            pf.onEnter = [&](test::ContactProbe&, const Collision2D& c) { eng->destroyNow(*c.gameObject); };
        if (how == DeactivateInHandler)
            pf.onEnter = [&](test::ContactProbe&, const Collision2D& c) { c.gameObject->setActive(false); };
        frames(10);
        ASSERT_EQ(pf.enters, 1);
        if (how == Deferred) destroy(crate);
        if (how == NowOutside) eng->destroyNow(crate);
        frames(5);
        EXPECT_EQ(pf.exits, 1);
        if (how == DeactivateInHandler) {
            EXPECT_TRUE(crateRef);
            EXPECT_EQ(crateRef->getComponent<test::ContactProbe>()->exits, 0); // inactive: hears nothing
            crateRef->setActive(true);
            frames(3);
            EXPECT_EQ(pf.enters, 2);
        } else {
            EXPECT_FALSE(crateRef);
        }
        eng.reset();
    }
}

TEST_F(PhysicsTest, ColliderDisabledAndEnabledGivesExitThenEnter) {
    auto& floor = staticBox("Floor", {0, -1}, {20, 1});
    auto& crate = box("Crate", {0, 0.0f});
    auto& pf = probe(floor);
    frames(5);
    ASSERT_EQ(pf.enters, 1);
    auto* col = crate.getComponent<BoxCollider2D>();
    col->setEnabled(false);
    frames(1);
    EXPECT_EQ(pf.exits, 1);
    col->setEnabled(true);
    frames(2);
    EXPECT_EQ(pf.enters, 2);
}

// Handlers may add forces, change layers, toggle colliders, make and break joints.
TEST_F(PhysicsTest, HandlersMayChangeTheWorld) {
    Physics2D::ignoreLayerCollision(8, 0, true);
    auto& floor = staticBox("Floor", {0, -1}, {20, 1});
    auto& a = box("A", {-2, 0});
    auto& b = box("B", {2, 0});
    auto& pa = probe(a);
    pa.onEnter = [&](test::ContactProbe& self, const Collision2D&) {
        self.getComponent<Rigidbody2D>()->addForce({0, 500});
        auto& j = b.addComponent<FixedJoint2D>();
        j.setConnectedBody(self.getComponent<Rigidbody2D>());
        self.gameObject().setLayer(8); // stops touching the floor
        b.getComponent<BoxCollider2D>()->setEnabled(false);
        if (auto* old = self.getComponent<FixedJoint2D>()) destroy(*old);
    };
    a.addComponent<FixedJoint2D>(); // tied to the world; removed inside the handler
    rb(a).setVelocity({0, -5});
    auto& pfl = probe(floor);
    frames(3);
    ASSERT_EQ(pa.enters, 1);
    frames(2);
    EXPECT_EQ(pfl.exits, 2); // A left the floor's layer, B's collider went
    EXPECT_GT(rb(a).velocity().y, 0.f);
    EXPECT_TRUE(b.getComponent<FixedJoint2D>()->isSimulated());
    EXPECT_EQ(a.getComponent<FixedJoint2D>(), nullptr);
    frames(50);
    EXPECT_EQ(pa.enters, 1); // layer 8 ignores the floor's layer
}

TEST_F(PhysicsTest, IgnoreLayerCollisionEndsAndRestoresTouchingPairs) {
    auto& floor = staticBox("Floor", {0, -1}, {20, 1});
    floor.setLayer(9);
    auto& crate = box("Crate", {0, 0.0f});
    crate.setLayer(8);
    auto& pc = probe(crate);
    frames(5);
    ASSERT_EQ(pc.enters, 1);
    Physics2D::ignoreLayerCollision(8, 9, true);
    EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(9, 8));
    frames(1);
    EXPECT_EQ(pc.exits, 1); // at the next step
    frames(1);
    Physics2D::ignoreLayerCollision(8, 9, false);
    frames(2); // the pair is found again, then touches
    EXPECT_EQ(pc.enters, 2);
    frames(30);
    EXPECT_NEAR(crate.transform().position().y, 0.f, 0.05f); // back on top of the floor
}

TEST_F(PhysicsTest, IgnoreCollisionBetweenTwoColliders) {
    auto& floor = staticBox("Floor", {0, -1}, {20, 1});
    auto& crate = box("Crate", {0, 0.0f});
    auto& other = box("Other", {3, 0.0f});
    auto* fc = floor.getComponent<BoxCollider2D>();
    auto* cc = crate.getComponent<BoxCollider2D>();
    auto& pc = probe(crate);
    auto& po = probe(other);
    frames(5);
    Physics2D::ignoreCollision(*cc, *fc, true);
    EXPECT_TRUE(Physics2D::getIgnoreCollision(*fc, *cc));
    frames(1);
    EXPECT_EQ(pc.exits, 1);
    EXPECT_EQ(po.exits, 0); // other pairs are untouched
    frames(20);
    EXPECT_LT(crate.transform().position().y, -0.5f); // falls through
    // The pair is forgotten when a collider is deactivated.
    crate.setActive(false);
    EXPECT_FALSE(Physics2D::getIgnoreCollision(*fc, *cc));
}

TEST_F(PhysicsTest, ChildColliderFollowsItsLocalPlacement) {
    // An extra collider made as a child of a body part, then moved in the part's local space.
    noGravity();
    auto& part = box("Part", {0, 0});
    auto& wall = staticBox("Wall", {3, 0}, {1, 1});
    auto& extra = scene().createObject("Extra");
    extra.addComponent<BoxCollider2D>();
    extra.transform().setParent(&part.transform());
    EXPECT_EQ(extra.getComponent<BoxCollider2D>()->attachedRigidbody(), &rb(part));
    extra.transform().setLocalPosition({2.5f, 0, 0}); // now overlaps the wall
    auto& pw = probe(wall);
    frames(2);
    EXPECT_EQ(pw.enters, 1);
    EXPECT_EQ(pw.last.gameObject, &part);
}

// Scene loads: a fresh world per scene; objects kept across loads keep simulating in theirs.
TEST_F(PhysicsTest, SceneLoadsAndKeptObjects) {
    int builds = 0;
    eng->scenes().registerScene("Level", [&](Scene& s) {
        ++builds;
        auto& floor = s.createObject("Floor");
        floor.transform().setPosition({0, -1, 0});
        floor.addComponent<BoxCollider2D>().setSize({20, 1});
        floor.addComponent<test::ContactProbe>();
        auto& crate = s.createObject("Crate");
        crate.transform().setPosition({0, 2, 0});
        crate.addComponent<BoxCollider2D>();
        crate.addComponent<Rigidbody2D>();
        crate.addComponent<test::ContactProbe>();
        return true;
    });
    auto& keeper = box("Keeper", {50, 0});
    rb(keeper).setGravityScale(0);
    rb(keeper).setVelocity({1, 0});
    dontDestroyOnLoad(keeper);
    ASSERT_TRUE(rb(keeper).isSimulated());
    eng->scenes().load("Level");
    frames(60);
    auto* crate = eng->find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_NEAR(crate->transform().position().y, 0.f, 0.05f);
    EXPECT_EQ(eng->find("Floor")->getComponent<test::ContactProbe>()->enters, 1);
    eng->scenes().reload();
    frames(1);
    EXPECT_EQ(builds, 2);
    // Nobody heard the old floor and crate part while their scene went.
    for (auto& line : test::contactLog())
        EXPECT_EQ(line.find("exit"), std::string::npos) << line;
    frames(60);
    crate = eng->find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_NEAR(crate->transform().position().y, 0.f, 0.05f);
    EXPECT_TRUE(rb(keeper).isSimulated());
    EXPECT_NEAR(keeper.transform().position().x, 50.f + 121 * 0.02f, 0.05f);
}

namespace {
// Listeners for one kind of contact each, to see that a contact reaches exactly the components
// with a handler for it, in component order, whatever else sits on the object.
struct EntersOnly : Component {
    ENGINE_COMPONENT(EntersOnly)
public:
    std::string id = "e";
    void onCollisionEnter(const Collision2D&) override { contactLog().push_back(id + ".enter"); }
};
struct StaysOnly : Component {
    ENGINE_COMPONENT(StaysOnly)
public:
    void onCollisionStay(const Collision2D&) override { contactLog().push_back("s.stay"); }
};
struct TriggerEntersOnly : Component {
    ENGINE_COMPONENT(TriggerEntersOnly)
public:
    void onTriggerEnter(Collider2D&) override { contactLog().push_back("t.tenter"); }
};
struct Deaf : Component { // no handlers at all
    ENGINE_COMPONENT(Deaf)
};
// Inherits its handler from a listener, and one that adds its own without declaring itself:
// both must still hear (the second is taken as listening to everything).
struct InheritsEnter : EntersOnly {
    ENGINE_COMPONENT(InheritsEnter)
};
struct UndeclaredExit : Deaf {
    void onCollisionExit(const Collision2D&) override { contactLog().push_back("u.exit"); }
};
} // namespace

// Stays nobody hears are skipped until a listener can have come: one added on either side, on
// the collider's object or on the body's, hears the next stay, and none after it is gone.
TEST_F(PhysicsTest, CollisionStaysReachListenersAddedMidContact) {
    auto& floor = staticBox("Floor", {0, -1}, {20, 1});
    auto& fighter = scene().createObject("Fighter");
    fighter.transform().setPosition({0, 0.3f, 0});
    fighter.addComponent<Rigidbody2D>();
    auto& foot = scene().createObject("Foot", &fighter.transform());
    foot.addComponent<BoxCollider2D>().setSize({0.5f, 0.5f});
    auto stays = [&] {
        rb(fighter).wakeUp();
        contactLog().clear();
        frames(1);
        return std::count(contactLog().begin(), contactLog().end(), "s.stay");
    };
    frames(30); // landed; its stays have gone untold
    EXPECT_EQ(stays(), 0);
    for (GameObject* at : {&foot, &fighter, &floor}) {
        SCOPED_TRACE(at->name());
        auto& l = at->addComponent<StaysOnly>();
        EXPECT_EQ(stays(), 1);
        EXPECT_EQ(stays(), 1);
        destroy(l);
        frames(1);
        EXPECT_EQ(stays(), 0);
    }
}

TEST_F(PhysicsTest, ContactsReachEveryComponentWithAHandlerInOrder) {
    noGravity();
    auto& wall = staticBox("Wall", {3, 0}, {1, 4});
    auto& zone = staticBox("Zone", {-3, 0}, {1, 4}, true);
    auto& ball = box("Ball", {0, 0}, {0.5f, 0.5f});
    ball.addComponent<Deaf>();
    ball.addComponent<EntersOnly>().id = "e1";
    ball.addComponent<StaysOnly>();
    ball.addComponent<TriggerEntersOnly>();
    ball.addComponent<InheritsEnter>().id = "i";
    ball.addComponent<UndeclaredExit>();
    ball.addComponent<EntersOnly>().id = "e2";
    wall.addComponent<Deaf>();
    rb(ball).setVelocity({8, 0});
    for (int i = 0; i < 40 && contactLog().empty(); ++i)
        frames(1);
    EXPECT_EQ(contactLog(), (std::vector<std::string>{"e1.enter", "i.enter", "e2.enter"}));
    contactLog().clear();
    frames(1);
    ASSERT_FALSE(contactLog().empty());
    EXPECT_EQ(contactLog().front(), "s.stay");

    // Taking the stay listener off stops the stays; a listener added later hears the next one.
    destroy(*ball.getComponent<StaysOnly>());
    frames(1);
    contactLog().clear();
    frames(2);
    for (const std::string& e : contactLog())
        EXPECT_NE(e, "s.stay");
    ball.addComponent<StaysOnly>();
    frames(1);
    EXPECT_NE(std::find(contactLog().begin(), contactLog().end(), "s.stay"), contactLog().end());

    // Away from the wall and into the trigger zone: the exit, then the trigger enter.
    contactLog().clear();
    ball.transform().setPosition({-3, 0, 0});
    rb(ball).setVelocity({0, 0});
    frames(2);
    EXPECT_EQ(contactLog(), (std::vector<std::string>{"u.exit", "t.tenter"}));
    (void)zone;
}

namespace {
// Hears trigger stays as "id(other object)"; can act once from inside its handler.
struct StayLogger : Component {
    ENGINE_COMPONENT(StayLogger)
public:
    std::string id;
    std::function<void()> once;
    void onTriggerStay(Collider2D& other) override {
        contactLog().push_back(id + "(" + other.gameObject().name() + ")");
        if (once) std::exchange(once, nullptr)();
    }
};
} // namespace

// Who hears a trigger stay is remembered per pair; every change of who may hear shows at the
// next stay, and a change a handler makes shows within the same stay. Here a zone on a child of
// a body (its stays go to the zone's object, then to the body's) overlaps a target.
TEST_F(PhysicsTest, TriggerStayReceiversFollowChanges) {
    noGravity();
    auto& arm = scene().createObject("Arm");
    arm.addComponent<Rigidbody2D>();
    auto& zone = scene().createObject("Zone", &arm.transform());
    auto& zc = zone.addComponent<BoxCollider2D>();
    zc.setSize({2, 2});
    zc.setIsTrigger(true);
    auto& target = box("Target", {0.5f, 0});
    auto logger = [](GameObject& go, const char* id) -> StayLogger& {
        auto& l = go.addComponent<StayLogger>();
        l.id = id;
        return l;
    };
    // One step; its stays, sorted (which side of a pair goes first is not ours to say), and
    // whether `first` came before `then` (one side's places go in order).
    auto step = [&] {
        rb(arm).wakeUp();
        rb(target).wakeUp();
        contactLog().clear();
        frames(1);
        return contactLog();
    };
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    auto before = [](const std::vector<std::string>& v, const std::string& first, const std::string& then) {
        const auto a = std::find(v.begin(), v.end(), first), b = std::find(v.begin(), v.end(), then);
        return a != v.end() && b != v.end() && a < b;
    };
    using L = std::vector<std::string>;

    auto& armLog = logger(arm, "arm");
    auto& deaf = target.addComponent<Deaf>(); // sits before the target's listener
    logger(target, "target");
    frames(1); // the enter
    EXPECT_EQ(sorted(step()), (L{"arm(Target)", "target(Zone)"}));
    EXPECT_EQ(sorted(step()), (L{"arm(Target)", "target(Zone)"})); // the remembered way

    // A listener added on the zone's own object hears before the body's.
    auto& zoneLog = logger(zone, "zone");
    L got = step();
    EXPECT_EQ(sorted(got), (L{"arm(Target)", "target(Zone)", "zone(Target)"}));
    EXPECT_TRUE(before(got, "zone(Target)", "arm(Target)"));

    // A listener taken off hears no more.
    destroy(armLog);
    frames(1);
    EXPECT_EQ(sorted(step()), (L{"target(Zone)", "zone(Target)"}));

    // A component without handlers taken off before a listener (which moves up a place); and
    // one that came and went elsewhere, hearing nothing: the same stays.
    destroy(deaf);
    frames(1);
    EXPECT_EQ(sorted(step()), (L{"target(Zone)", "zone(Target)"}));
    destroy(scene().createObject("Smoke").addComponent<Deaf>());
    EXPECT_EQ(sorted(step()), (L{"target(Zone)", "zone(Target)"}));
    EXPECT_EQ(sorted(step()), (L{"target(Zone)", "zone(Target)"}));

    // Two listeners on one object: both, in the order they came.
    logger(target, "target2");
    got = step();
    EXPECT_EQ(sorted(got), (L{"target(Zone)", "target2(Zone)", "zone(Target)"}));
    EXPECT_TRUE(before(got, "target(Zone)", "target2(Zone)"));
    EXPECT_EQ(sorted(step()), (L{"target(Zone)", "target2(Zone)", "zone(Target)"}));

    // From inside the zone's stay: a listener added on the body's object hears this very stay...
    zoneLog.once = [&] { logger(arm, "late"); };
    got = step();
    EXPECT_EQ(sorted(got), (L{"late(Target)", "target(Zone)", "target2(Zone)", "zone(Target)"}));
    EXPECT_TRUE(before(got, "zone(Target)", "late(Target)"));
    EXPECT_EQ(sorted(step()), (L{"late(Target)", "target(Zone)", "target2(Zone)", "zone(Target)"}));
    // ...and one destroyed there hears nothing more, not even this stay.
    zoneLog.once = [&] { eng->destroyComponentNow(*arm.getComponent<StayLogger>()); };
    EXPECT_EQ(sorted(step()), (L{"target(Zone)", "target2(Zone)", "zone(Target)"}));
    EXPECT_EQ(sorted(step()), (L{"target(Zone)", "target2(Zone)", "zone(Target)"}));

    // A handler that destroys the zone mid-stay: nothing of it is told after that.
    logger(arm, "arm");
    destroy(*target.getComponents<StayLogger>().back());
    frames(1);
    EXPECT_EQ(sorted(step()), (L{"arm(Target)", "target(Zone)", "zone(Target)"}));
    target.getComponent<StayLogger>()->once = [&] { eng->destroyNow(zone); };
    got = sorted(step());
    // Either the target's side came first (its handler ends the stay) or last.
    EXPECT_TRUE(got == (L{"target(Zone)"}) || got == (L{"arm(Target)", "target(Zone)", "zone(Target)"}))
        << ::testing::PrintToString(got);
    EXPECT_TRUE(step().empty());
}
