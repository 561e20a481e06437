/*
 * Publishes itself on waking for HealthScript's death routine, and hands the given position to its
 * pool, if set.
 */
#include "game/fighter/HitBMan.h"

#include "engine/core/ComponentRegistry.h"
#include "game/fighter/CreateObjectPooling.h"

ENGINE_REGISTER_COMPONENT(HitBMan)

void HitBMan::reflect(engine::Fields& f) {
    f("ob", ob);
}

void HitBMan::awake() {
    Instance = this;
}

void HitBMan::play(engine::Vec3 pos) {
    if (CreateObjectPooling* p = ob.get()) p->_ChooseEffect(pos);
}
