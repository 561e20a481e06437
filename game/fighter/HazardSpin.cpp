#include "game/fighter/HazardSpin.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

ENGINE_REGISTER_COMPONENT(HazardSpin)

void HazardSpin::reflect(engine::Fields& f) {
    f("degreesPerSecond", degreesPerSecond);
}

void HazardSpin::start() {
    if (engine::Rigidbody2D* rb = getComponent<engine::Rigidbody2D>())
        rb->setAngularVelocity(degreesPerSecond);
}

void HazardSpin::update() {
    // Without a body the object itself is turned; a body keeps its own angular velocity.
    if (!getComponent<engine::Rigidbody2D>())
        transform().setRotation(transform().rotation() + degreesPerSecond * engine::Time::deltaTime);
}
