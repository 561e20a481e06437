/*
 * Publishes the pool through the static Instance when it starts, and passes playEffect() on to
 * show().
 */
#include "game/fighter/SkillTextManager.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(SkillTextManager)

void SkillTextManager::start() {
    Instance = this;
    FloatingTextPoolComponent::start();
}

void SkillTextManager::playEffect(engine::Vec3 pos, const std::string& txt) {
    show(pos, txt);
}
