/*
 * Builds a fixed set of inactive copies on awake and later shows them one at a time. A copy's own
 * active flag is the only record of whether it is free, so an effect has to deactivate itself
 * before it can be used again.
 */
#include "game/fighter/CreateObjectPooling.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/CountLimit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <string>

ENGINE_REGISTER_COMPONENT(CreateObjectPooling)

void CreateObjectPooling::reflect(engine::Fields& f) {
    f("pref", pref);
    f("maxnumOb", maxnumOb);
    f.range("maxnumOb", 0, kMaxObjects);
}

void CreateObjectPooling::awake() {
    objectsPool.clear();
    if (!pref || maxnumOb <= 0) return;
    maxnumOb = engine::limitCount(*this, "maxnumOb", maxnumOb, kMaxObjects);
    objectsPool.reserve(static_cast<size_t>(maxnumOb));
    for (int i = 0; i < maxnumOb; ++i) {
        engine::GameObject& copy = engine::instantiate(*pref, &transform());
        copy.setName(pref->name() + std::to_string(i));
        copy.setActive(false);
        objectsPool.emplace_back(&copy);
    }
}

void CreateObjectPooling::_ChooseEffect(engine::Vec3 pos) {
    for (const auto& ref : objectsPool) {
        engine::GameObject* go = ref.get();
        if (!go || go->activeSelf()) continue;
        // The position is set before the copy is activated, so the effect starts at the requested
        // place and not where it last played.
        go->transform().setPosition(pos);
        go->transform().detach();
        go->setActive(true);
        return;
    }
}
