#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}

Scene::~Scene() {
    // Objects first (their components may still talk to the extensions), then the extensions.
    m_objects.clear();
    while (!m_extensions.empty()) m_extensions.pop_back();
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
    GameObject& ref = *go;
    m_objects.push_back(std::move(go));
    if (parent) {
        ref.transform().m_parent = parent;
        parent->m_children.push_back(&ref.transform());
        ref.m_activeInHierarchy = parent->gameObject().activeInHierarchy();
    }
    return ref;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : m_objects)
        if (!o->transform().parent()) out.push_back(o.get());
    return out;
}

GameObject& Scene::adopt(std::unique_ptr<GameObject> go) {
    GameObject& ref = *go;
    ref.m_scene = this;
    m_objects.push_back(std::move(go));
    return ref;
}

std::unique_ptr<GameObject> Scene::release(GameObject& go) {
    auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](auto& p) { return p.get() == &go; });
    if (it == m_objects.end()) return nullptr;
    auto out = std::move(*it);
    m_objects.erase(it);
    return out;
}

} // namespace engine
