#include "game/fighter/SwapColorOnHit.h"

// Contact rules of a body part. Until they are written a part takes no part in contacts.

void SwapColorOnHit::onCollisionEnter(const engine::Collision2D&) {}
void SwapColorOnHit::onTriggerEnter(engine::Collider2D&) {}
void SwapColorOnHit::onTriggerStay(engine::Collider2D&) {}
