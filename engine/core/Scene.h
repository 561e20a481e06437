#pragma once
// A scene: the objects that live and die together, plus per-scene services (extensions)
// such as the physics world. The engine keeps the active scene and a scene for objects kept
// across loads.
#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

/// A per-scene service. fixedStep runs after every fixedUpdate pass, in creation order.
class SceneExtension {
public:
    virtual ~SceneExtension() = default;
    virtual void fixedStep(float /*dt*/) {}
    /// Once per frame, after lateUpdate and the destroys of the frame.
    virtual void lateFrame() {}
    /// The scene is going: called once, before its objects are destroyed.
    virtual void sceneClosing() {}
};

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    /// Tells the extensions that every object of the scene is about to go (SceneExtension::sceneClosing).
    void closing();
    int buildIndex() const { return m_buildIndex; }
    /// Live scenes call hooks; templates and scenes still being built do not.
    bool isLive() const { return m_live; }

    /// A new active object, root of this scene or child of `parent` (which must be in this scene).
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    std::vector<GameObject*> rootObjects() const;
    /// Calls f(GameObject&) on each root object in creation order, without making a list;
    /// `f` must not make or delete objects of this scene.
    template <class F> void forEachRoot(F&& f) const;
    /// Every object of the scene, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const {
        compact();
        return m_objects;
    }

    template <class T> T* extension() const {
        for (auto& [type, ext] : m_extensions)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(ext.get());
        return nullptr;
    }
    template <class T, class... Args> T& getOrCreateExtension(Args&&... args) {
        if (T* e = extension<T>()) return *e;
        auto p = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *p;
        m_extensions.emplace_back(std::type_index(typeid(T)), std::move(p));
        return ref;
    }
    const std::vector<std::pair<std::type_index, std::unique_ptr<SceneExtension>>>& extensions() const {
        return m_extensions;
    }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    GameObject& adopt(std::unique_ptr<GameObject> go);
    /// Takes `go` out of the scene in constant time; its slot stays empty until the next compact().
    std::unique_ptr<GameObject> release(GameObject& go);
    /// Closes the empty slots, keeping the objects in creation order. Linear in the scene's size.
    void compact() const;
    /// Compacts once half the slots are empty, so that removals cost constant time on average.
    void compactIfSparse() const {
        if (m_holes * 2 > m_objects.size()) compact();
    }
    size_t liveCount() const { return m_objects.size() - m_holes; }

    std::string m_name;
    int m_buildIndex;
    bool m_live = false;
    // Removing an object leaves its slot empty (nullptr) until the scene compacts, so that taking
    // many objects out (a scene teardown) costs time in proportion to their number. Engine code
    // that walks m_objects skips empty slots; objects() compacts first.
    mutable std::vector<std::unique_ptr<GameObject>> m_objects;
    mutable size_t m_holes = 0;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneExtension>>> m_extensions;
};

template <class F> void Scene::forEachRoot(F&& f) const {
    for (size_t i = 0; i < m_objects.size(); ++i)
        if (GameObject* o = m_objects[i].get(); o && !o->transform().parent()) f(*o);
}

} // namespace engine
