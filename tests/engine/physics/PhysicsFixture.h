/*
 * PhysicsTest owns one engine, and the objects a test makes live in that engine's active scene. A
 * test builds bodies, attaches probes and then calls frames(); contact hooks run during those
 * steps and fill the probes' counters and the shared log, which the test reads afterwards. The log
 * and the physics settings are static and outlive an engine, so SetUp clears both before building
 * a new one.
 */
#pragma once
// Small scenes for physics tests: one engine on a virtual clock whose frame equals the physics
// step (so one frame = one step unless a test changes it), helpers to make boxes, and a probe
// that logs contact events as "step:object.event(other)".
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test {

// One log for all probes, so entries from different objects keep the order in which their hooks
// ran.
inline std::vector<std::string>& contactLog() {
    static std::vector<std::string> log;
    return log;
}

/// Logs every contact hook; optional callbacks let a test act inside a handler.
class ContactProbe : public engine::Component {
    ENGINE_COMPONENT(ContactProbe)
public:
    // Runs inside the contact dispatch during frames(), so anything a lambda captures by reference
    // must still be alive then.
    std::function<void(ContactProbe&, const engine::Collision2D&)> onEnter;
    std::function<void(ContactProbe&, engine::Collider2D&)> onTrigger;
    engine::Collision2D last;
    int enters = 0, stays = 0, exits = 0, tEnters = 0, tStays = 0, tExits = 0, breaks = 0;

    void put(const char* ev, const std::string& other) {
        contactLog().push_back(std::to_string(stepNo()) + ":" + gameObject().name() + "." + ev + "(" + other +
                               ")");
    }
    // Reads the step from the current engine's active scene; gives 0 while that scene has no
    // physics world.
    static int64_t stepNo() {
        auto* w = engine::Engine::current().activeScene().extension<engine::PhysicsWorld>();
        return w ? w->stepCount() : 0;
    }
    // The counter, `last` and the log entry are updated before the callback, so a callback that
    // changes the scene already sees this contact recorded.
    void onCollisionEnter(const engine::Collision2D& c) override {
        ++enters;
        last = c;
        put("enter", c.collider->gameObject().name());
        if (onEnter) onEnter(*this, c);
    }
    // Stays are counted but not logged, which keeps the log to begins, ends and breaks.
    void onCollisionStay(const engine::Collision2D& c) override {
        ++stays;
        last = c;
    }
    void onCollisionExit(const engine::Collision2D& c) override {
        ++exits;
        put("exit", c.collider->gameObject().name());
    }
    void onTriggerEnter(engine::Collider2D& o) override {
        ++tEnters;
        put("tenter", o.gameObject().name());
        if (onTrigger) onTrigger(*this, o);
    }
    void onTriggerStay(engine::Collider2D&) override { ++tStays; }
    void onTriggerExit(engine::Collider2D& o) override {
        ++tExits;
        put("texit", o.gameObject().name());
    }
    void onJointBreak(engine::Component&) override {
        ++breaks;
        put("break", "");
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Physics2D::resetSettings();
        contactLog().clear();
        eng = std::make_unique<engine::Engine>(std::make_unique<engine::VirtualClock>(0.02));
        engine::Time::fixedDeltaTime = 0.02f;
    }
    void TearDown() override {
        eng.reset();
        engine::Physics2D::resetSettings();
    }

    /// A fresh engine whose frames last `frameLength` real seconds.
    void restart(double frameLength) {
        // The old engine goes first so that two never exist at once; references from box() or
        // probe() die with it. Settings such as gravity and ignored layers survive a restart,
        // whereas TearDown followed by SetUp returns them to defaults.
        eng.reset();
        contactLog().clear();
        eng = std::make_unique<engine::Engine>(std::make_unique<engine::VirtualClock>(frameLength));
    }
    engine::Scene& scene() { return eng->activeScene(); }
    engine::PhysicsWorld& world() { return engine::PhysicsWorld::of(scene()); }
    void frames(int n) { eng->stepFrames(n); }
    void noGravity() { engine::Physics2D::setGravity({0, 0}); }

    /// A box object with a collider and (unless static) a body.
    engine::GameObject& box(const std::string& name, engine::Vec2 pos, engine::Vec2 size = {1, 1},
                            engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic,
                            bool trigger = false, bool withBody = true) {
        auto& go = scene().createObject(name);
        go.transform().setPosition({pos, 0});
        auto& col = go.addComponent<engine::BoxCollider2D>();
        // The size is the full width and height: a box at y = -0.5 with height 1 has its top at y
        // = 0.
        col.setSize(size);
        col.setIsTrigger(trigger);
        // A Static type still gets a body here, so a joint can connect to it. staticBox() makes a
        // bare collider instead, and rb() must not be used on that.
        if (withBody) go.addComponent<engine::Rigidbody2D>().setBodyType(type);
        return go;
    }
    engine::GameObject& staticBox(const std::string& name, engine::Vec2 pos, engine::Vec2 size = {1, 1},
                                  bool trigger = false) {
        return box(name, pos, size, engine::RigidbodyType2D::Static, trigger, false);
    }
    static engine::Rigidbody2D& rb(engine::GameObject& go) { return *go.getComponent<engine::Rigidbody2D>(); }
    static ContactProbe& probe(engine::GameObject& go) {
        // Asking again returns the same probe with its counts intact, so events are not logged
        // twice.
        if (auto* p = go.getComponent<ContactProbe>()) return *p;
        return go.addComponent<ContactProbe>();
    }

    std::unique_ptr<engine::Engine> eng;
};

} // namespace test
