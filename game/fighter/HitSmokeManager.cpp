#include "game/fighter/HitSmokeManager.h"

#include "engine/core/ComponentRegistry.h"
#include "game/fighter/CreateObjectPooling.h"
#include "game/menu/SoundManager.h"

ENGINE_REGISTER_COMPONENT(HitSmokeManager)

void HitSmokeManager::reflect(engine::Fields& f) {
    f("ob", ob);
}

void HitSmokeManager::start() {
    Instance = this;
    posLate = {0, 0, 0};
    m_hasLast = false;
}

void HitSmokeManager::playEffect(engine::Vec3 pos) {
    // Before the first puff there is no last point: a first clash near the world origin shows.
    if (m_hasLast && (pos - posLate).length() <= 1.f) return;
    if (CreateObjectPooling* p = ob.get()) p->_ChooseEffect(pos);
    if (SoundManager::Instance) SoundManager::Instance->playClipHit();
    posLate = pos;
    m_hasLast = true;
}
