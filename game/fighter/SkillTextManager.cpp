/*
 * Publishes itself as the shared Instance at start, fills the text pool, then hands every show
 * request to FloatingTextPool together with its own list and limits.
 */
#include "game/fighter/SkillTextManager.h"

#include "engine/core/ComponentRegistry.h"
#include "game/fighter/FloatingTextPool.h"

ENGINE_REGISTER_COMPONENT(SkillTextManager)

void SkillTextManager::reflect(engine::Fields& f) {
    f("pref", pref);
    f("maxNum", maxNum);
    f("spacing", spacing);
}

void SkillTextManager::start() {
    Instance = this;
    FloatingTextPool::fill(*this, pref, maxNum, Gos);
}

void SkillTextManager::playEffect(engine::Vec3 pos, const std::string& txt) {
    FloatingTextPool::show(Gos, maxNum, spacing, pos, txt);
}
