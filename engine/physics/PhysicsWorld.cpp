#include "engine/physics/PhysicsWorld.h"

namespace engine {

struct PhysicsWorldImpl {
    int64_t steps = 0;
};

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<PhysicsWorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(Scene& scene) { return scene.getOrCreateExtension<PhysicsWorld>(); }

void PhysicsWorld::fixedStep(float dt) {
    if (!(dt > 0.f)) return;
    ++m_impl->steps;
}

void PhysicsWorld::debugDraw(PhysicsDebugDraw&) const {}
int64_t PhysicsWorld::stepCount() const { return m_impl->steps; }
int PhysicsWorld::bodyCount() const { return 0; }
int PhysicsWorld::touchingPairCount() const { return 0; }
void PhysicsWorld::refilterLayers(int, int) {}
void PhysicsWorld::refilterPair(Collider2D&, Collider2D&) {}
void PhysicsWorld::refilterAll() {}

} // namespace engine
