/*
 * Turns a touch by an object tagged nameTag into a force on this object's own rigidbody, which
 * start looks up.
 */
#include "game/movement/BodyScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

ENGINE_REGISTER_COMPONENT(BodyScript)

void BodyScript::reflect(engine::Fields& f) {
    f("nameTag", nameTag);
    f("power", power);
    f.range("power", 0, 100000);
}

void BodyScript::start() {
    rg2d = getComponent<engine::Rigidbody2D>();
}

void BodyScript::onCollisionEnter(const engine::Collision2D& collision) {
    const engine::GameObject* o = collision.gameObject;
    if (!o || collision.contactCount < 1 || !o->compareTag(nameTag)) return;
    // Only the direction counts, not the distance: with power 500, an offset of (3, 4) gives a
    // force of (300, 400).
    add_Force(o->transform().position().xy() - collision.getContact(0).point, 1);
}

void BodyScript::add_Force(engine::Vec2 direction, float ratio) {
    if (engine::Rigidbody2D* rb = rg2d.get()) rb->addForce(direction.normalized() * power * ratio);
}
