/*
 * Changes scenes for the menu and calls handlers on other components by type name and handler
 * name. A scene is looked up before it is loaded, and the two loaders differ only in the menu
 * screen they fall back to.
 */
#include "game/menu/MenuFlow.h"

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "game/menu/MusicManager.h"
#include "game/menu/StartManager.h"

#include <cstring>

namespace MenuFlow {

namespace {
engine::Component* findOn(engine::GameObject& go, const char* type) {
    // Components already being destroyed are passed over, so a call reaches one that stays alive.
    for (auto& c : go.components())
        if (!c->isBeingDestroyed() && std::strcmp(c->typeName(), type) == 0) return c.get();
    return nullptr;
}

bool requestScene(const std::string& name) {
    engine::SceneManager& scenes = engine::Engine::current().scenes();
    if (!scenes.hasScene(name)) {
        engine::log::info("Scene \"{}\" is not part of the game; staying in the menu", name);
        return false;
    }
    scenes.load(name);
    return true;
}
} // namespace

bool loadLevelScene(const std::string& name) {
    if (requestScene(name)) return true;
    if (StartManager::Instance) StartManager::Instance->backToLevelList();
    return false;
}

bool loadScene(const std::string& name) {
    if (requestScene(name)) return true;
    if (StartManager::Instance) StartManager::Instance->backToTitle();
    return false;
}

void stopMusic() {
    if (MusicManager::Instance) MusicManager::Instance->stopMusic();
}

bool call(engine::GameObject* go, const char* type, const char* handler, float arg) {
    engine::Component* target = nullptr;
    if (go) {
        target = findOn(*go, type);
    } else {
        engine::Engine::current().forEachLiveObject([&](engine::GameObject& o) {
            // The walk visits every live object, so the !target test keeps the first match;
            // objects inactive in the hierarchy do not count.
            if (!target && o.activeInHierarchy()) target = findOn(o, type);
        });
    }
    if (!target) return false;
    engine::Handler storage;
    const engine::Handler* h = engine::Event::findHandler(*target, handler, storage);
    if (!h) return false;
    engine::HandlerCall a;
    a.f = arg;
    // Both argument slots are filled, so a handler that takes an int gets the value cut toward
    // zero: 2.7 arrives as 2.
    a.i = static_cast<int>(arg);
    h->invoke(*target, a);
    return true;
}

} // namespace MenuFlow
