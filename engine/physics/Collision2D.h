#pragma once
// What a contact handler is told about the other side of a contact.
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

/// One point of a contact, in world space.
struct ContactPoint2D {
    Vec2 point;           ///< world position of the point
    Vec2 normal;          ///< unit normal pointing from the other collider towards the receiver's collider
    float separation = 0; ///< negative while the shapes overlap (world units)
};

/// Passed to onCollisionEnter/Stay/Exit. Seen from the receiver: `collider` is the OTHER collider,
/// `otherCollider` the receiver's own. The pointers are valid only during the call; keep a Ref
/// if you need the object later.
struct Collision2D {
    Collider2D* collider = nullptr;        ///< the other collider
    Collider2D* otherCollider = nullptr;   ///< the receiver's collider
    Rigidbody2D* rigidbody = nullptr;      ///< the other collider's body (nullptr for a static collider)
    Rigidbody2D* otherRigidbody = nullptr; ///< the receiver's body (nullptr for a static collider)
    GameObject* gameObject = nullptr; ///< the other body's object, or the other collider's object if static
    Transform* transform = nullptr;   ///< transform of `gameObject`
    Vec2 relativeVelocity;            ///< other body's velocity minus the receiver's (world units/s)
    int contactCount = 0;             ///< 0..2; 0 on exit
    ContactPoint2D contacts[2];

    /// Point i (0 ≤ i < contactCount); the first point is the one handlers use as "the contact point".
    const ContactPoint2D& getContact(int i) const { return contacts[i < 0 ? 0 : (i > 1 ? 1 : i)]; }
};

} // namespace engine
