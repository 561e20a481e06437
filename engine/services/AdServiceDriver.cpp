/*
 * Passes each component update on to the installed advertising service, and creates the driver
 * object when it is absent.
 */
#include "engine/services/AdServiceDriver.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/AdService.h"

namespace engine {

void AdServiceDriver::update() {
    adService().frame();
}

void ensureAdServiceDriver() {
    if (!Engine::exists()) return;
    Scene& kept = Engine::current().persistentScene();
    // Searches by component, not by name, so a differently named root that carries a driver
    // counts.
    for (GameObject* root : kept.rootObjects())
        if (root->getComponent<AdServiceDriver>()) return;
    GameObject& go = kept.createObject("AdService");
    go.addComponent<AdServiceDriver>();
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::AdServiceDriver)
