/*
 * Publishes itself on waking so that HealthScript's death routine can reach it, and passes
 * positions to its pool, if set.
 */
#include "game/fighter/HitCircleBMan.h"

#include "engine/core/ComponentRegistry.h"
#include "game/fighter/CreateObjectPooling.h"

ENGINE_REGISTER_COMPONENT(HitCircleBMan)

void HitCircleBMan::reflect(engine::Fields& f) {
    f("ob", ob);
}

void HitCircleBMan::awake() {
    Instance = this;
}

void HitCircleBMan::play(engine::Vec3 pos) {
    if (CreateObjectPooling* p = ob.get()) p->_ChooseEffect(pos);
}
