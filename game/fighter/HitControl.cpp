/*
 * Polls the particle system each update and switches its object off once the system has stopped.
 */
#include "game/fighter/HitControl.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

ENGINE_REGISTER_COMPONENT(HitControl)

void HitControl::reflect(engine::Fields& f) {
    f("pars", pars);
}

void HitControl::onEnable() {
    // A system assigned through the fields is kept; the lookup only fills a gap.
    if (!pars) pars = getComponent<engine::ParticleSystem>();
}

void HitControl::update() {
    if (engine::ParticleSystem* p = pars.get(); p && p->isStopped()) gameObject().setActive(false);
}

void HitControl::onDisable() {
    if (engine::ParticleSystem* p = pars.get()) p->clear();
}
