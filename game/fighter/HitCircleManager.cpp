/*
 * Publishes itself in start() rather than awake(), so Instance is not yet set while other
 * components wake; hits go to the pool.
 */
#include "game/fighter/HitCircleManager.h"

#include "engine/core/ComponentRegistry.h"
#include "game/fighter/CreateObjectPooling.h"

ENGINE_REGISTER_COMPONENT(HitCircleManager)

void HitCircleManager::reflect(engine::Fields& f) {
    f("ob", ob);
}

void HitCircleManager::start() {
    Instance = this;
}

void HitCircleManager::playHit(engine::Vec3 pos) {
    if (CreateObjectPooling* p = ob.get()) p->_ChooseEffect(pos);
}
