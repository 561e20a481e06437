/*
 * Owns the scene's objects in m_objects, where each object's m_sceneSlot is its own index.
 * Releasing one leaves a null hole instead of shifting the rest, so the other slots stay valid and
 * loops must skip nulls until compact() closes the gaps. Changes to the list raise
 * GameObject::s_listsVersion, so remembered lookups are redone.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}

Scene::~Scene() {
    // Objects first (their components may still talk to the extensions), then the extensions;
    // the extensions hear first that everything is going.
    closing();
    m_objects.clear();
    ++GameObject::s_listsVersion;
    while (!m_extensions.empty()) m_extensions.pop_back();
}

void Scene::closing() {
    for (auto& [type, ext] : m_extensions)
        ext->sceneClosing();
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
    GameObject& ref = *go;
    ref.m_sceneSlot = m_objects.size();
    m_objects.push_back(std::move(go));
    ++GameObject::s_listsVersion;
    if (parent) {
        ref.transform().m_parent = parent;
        parent->m_children.push_back(&ref.transform());
        // The new object's own flag starts true, so the parent's state alone decides.
        ref.setActiveInHierarchy(parent->gameObject().activeInHierarchy());
    }
    return ref;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : m_objects)
        if (o && !o->transform().parent()) out.push_back(o.get());
    return out;
}

GameObject& Scene::adopt(std::unique_ptr<GameObject> go) {
    GameObject& ref = *go;
    ref.m_scene = this;
    ref.m_sceneSlot = m_objects.size();
    m_objects.push_back(std::move(go));
    ++GameObject::s_listsVersion;
    return ref;
}

std::unique_ptr<GameObject> Scene::release(GameObject& go) {
    // An object that is not at its recorded slot here, such as one already released, gives nullptr
    // and counts no hole.
    if (go.m_sceneSlot >= m_objects.size() || m_objects[go.m_sceneSlot].get() != &go) return nullptr;
    ++m_holes;
    ++GameObject::s_listsVersion;
    return std::move(m_objects[go.m_sceneSlot]);
}

void Scene::compact() const {
    if (m_holes == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < m_objects.size(); ++r) {
        if (!m_objects[r]) continue;
        // Keeps the order while closing gaps: in [A, null, B], B moves from index 2 to 1, its slot
        // becomes 1 and the list shrinks to 2.
        if (w != r) m_objects[w] = std::move(m_objects[r]);
        m_objects[w]->m_sceneSlot = w;
        ++w;
    }
    m_objects.resize(w);
    m_holes = 0;
    ++GameObject::s_listsVersion;
}

} // namespace engine
