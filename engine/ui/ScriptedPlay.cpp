/*
 * Turns an object path into a button press in three layers: a path lookup over the scenes' roots,
 * a check that a click would count, and the press itself. No state is kept, so a path is looked up
 * afresh on each call.
 */
#include "engine/ui/ScriptedPlay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace engine::scripted {
namespace {

// Roots may share a name, so one that lacks the rest of the path does not end the search; the next
// root of that name is tried.
GameObject* findIn(const Scene& scene, std::string_view rootName, std::string_view rest) {
    for (GameObject* root : scene.rootObjects()) {
        if (root->name() != rootName) continue;
        if (rest.empty()) return root;
        if (Transform* t = root->transform().find(rest)) return &t->gameObject();
    }
    return nullptr;
}

} // namespace

GameObject* findObject(std::string_view path) {
    if (!Engine::exists()) return nullptr;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    // "Canvas/GUIPlay" splits into "Canvas" and "GUIPlay"; without a slash the rest is empty and
    // the root itself is meant.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    Engine& engine = Engine::current();
    if (GameObject* go = findIn(engine.activeScene(), rootName, rest)) return go;
    return findIn(engine.persistentScene(), rootName, rest);
}

Button* pressableButton(std::string_view path) {
    GameObject* go = findObject(path);
    if (!go || !go->activeInHierarchy()) return nullptr;
    Button* button = go->getComponent<Button>();
    if (!button || !button->isActiveAndEnabled() || !button->isInteractable()) return nullptr;
    return button;
}

bool press(std::string_view path) {
    Button* button = pressableButton(path);
    if (!button) return false;
    button->press();
    return true;
}

} // namespace engine::scripted
