#pragma once
// A scene object: name, tag, layer, active flag, a Transform and a list of components.
// Objects belong to a Scene, which owns them; refer to them with Ref<GameObject>.
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Transform;
class Scene;

namespace detail {
bool isBeingDestroyed(const Component* c);
}

class GameObject final : public Object {
public:
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string t);
    bool compareTag(std::string_view t) const { return m_tag == t; }
    /// Moves whenever a scene gains, loses or reorders objects, or an object changes its tag,
    /// gains or loses a component or changes parent: whatever remembers objects or components
    /// found by tag or through the hierarchy must look again once it has moved.
    static uint64_t listsVersion() { return s_listsVersion; }
    /// Physics layer 0..31.
    int layer() const { return m_layer; }
    void setLayer(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Activating wakes and enables its components; deactivating disables them and stops routines.
    void setActive(bool active);

    Transform& transform() const { return *m_transform; }
    Scene* scene() const { return m_scene; }
    /// Marked for destruction (still alive until the end of the frame it falls due).
    bool isDestroyRequested() const { return m_destroyRequested; }

    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// Attaches a component made elsewhere (a copy, or one created from content).
    Component& addComponent(std::unique_ptr<Component> c);

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    /// The contact handlers (Component::ContactHandler bits) of its components, all together: an
    /// object without a bit has nothing that listens to that kind of contact.
    uint8_t contactMask() const { return m_contactMask; }
    /// Each component's contact handler bits, beside components() (read without visiting them).
    const std::vector<uint8_t>& componentContactMasks() const { return m_componentMasks; }
    /// The contact handler bits that two or more of its components have.
    uint8_t sharedContactMask() const { return m_sharedContactMask; }
    /// For a handler bit (its number, 0..5) only one component has: that component's index.
    uint8_t soleContactListener(int bitNumber) const { return m_soleListener[bitNumber]; }

    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    /// Calls f(T&) on each of its components that is a T and is not being destroyed, in order.
    template <class T, class F> void forEachComponentOf(F&& f) const;
    template <class T> T* getComponentInParent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    /// The same into `out` (emptied first), so a caller asking every frame keeps its storage.
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        collectInChildren<T>(out, includeInactive);
    }

private:
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const;
    friend class Scene;
    friend class Engine;
    friend class Transform;
    GameObject(std::string name, Scene* scene);
    void attach(std::unique_ptr<Component> c);
    void removeComponent(Component& c); // engine: deletes it now
    void refreshActiveInHierarchy(bool parentActive);
    /// Sets activeInHierarchy, and tells the engine's frame hook lists.
    void setActiveInHierarchy(bool active);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyRequested = false;
    Scene* m_scene = nullptr;
    size_t m_sceneSlot = 0;           // index in m_scene->m_objects, kept by the scene
    Transform* m_transform = nullptr; // first entry of m_components
    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<uint8_t> m_componentMasks; // parallel to m_components
    /// refreshContactListeners() for a component just appended to the lists.
    void addedContactListener();
    std::vector<int32_t> m_componentTypes; // parallel to m_components: their class numbers
    uint8_t m_contactMask = 0;
    uint8_t m_sharedContactMask = 0;
    uint8_t m_soleListener[6] = {};
    void refreshContactListeners();
    static inline uint64_t s_listsVersion = 0;
};

} // namespace engine

namespace engine {
namespace detail {
template <class T> T* componentAs(Component* c); // Component.h
template <class T> std::vector<uint8_t>& castAnswers(); // Component.h
/// True when components of class number n are known not to be the type `known` answers for.
inline bool knownNotA(const std::vector<uint8_t>& known, int32_t n) {
    return n > 0 && static_cast<size_t>(n) < known.size() && known[static_cast<size_t>(n)] == 2;
}
// Hierarchy access that works while Transform is still incomplete (include-order safe).
const Transform* parentOf(const Transform* t);
const std::vector<Transform*>& childrenOf(const Transform* t);
GameObject& ownerOf(const Transform* t);
} // namespace detail

template <class T> T* GameObject::getComponent() const {
    // Components whose class is known not to be a T are passed over by number, unread.
    const std::vector<uint8_t>& known = detail::castAnswers<std::remove_cv_t<T>>();
    for (size_t i = 0; i < m_components.size(); ++i) {
        if (detail::knownNotA(known, m_componentTypes[i])) continue;
        Component* c = m_components[i].get();
        if (auto* t = detail::componentAs<T>(c); t && !detail::isBeingDestroyed(c)) return t;
    }
    return nullptr;
}
template <class T> std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    forEachComponentOf<T>([&](T& t) { out.push_back(&t); });
    return out;
}
template <class T, class F> void GameObject::forEachComponentOf(F&& f) const {
    const std::vector<uint8_t>& known = detail::castAnswers<std::remove_cv_t<T>>();
    for (size_t i = 0; i < m_components.size(); ++i) {
        if (detail::knownNotA(known, m_componentTypes[i])) continue;
        Component* c = m_components[i].get();
        if (auto* t = detail::componentAs<T>(c); t && !detail::isBeingDestroyed(c)) f(*t);
    }
}
template <class T> T* GameObject::getComponentInParent() const {
    for (const Transform* t = m_transform; t; t = detail::parentOf(t))
        if (T* c = detail::ownerOf(t).getComponent<T>()) return c;
    return nullptr;
}
template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* c = getComponent<T>()) return c;
    for (const Transform* ch : detail::childrenOf(m_transform))
        if (T* c = detail::ownerOf(ch).getComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}
template <class T> void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return;
    forEachComponentOf<T>([&](T& t) { out.push_back(&t); });
    for (const Transform* ch : detail::childrenOf(m_transform))
        detail::ownerOf(ch).collectInChildren<T>(out, includeInactive);
}
template <class T> std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
}

namespace detail {
template <class T> Object* findComponentOn(GameObject& go) { return go.getComponent<T>(); }
} // namespace detail

} // namespace engine

#include "engine/core/Transform.h"
