/*
 * Keeps a scene object's components, tag, layer and active state, and tells the engine and the
 * contact code when these change. Components sit in parallel lists of pointers, type numbers and
 * contact masks, where one index means one component, so additions and removals touch all three.
 * Tag and component changes also raise a shared version number, which makes remembered object
 * lists stale. Activity flows down the transform tree: the flags of the whole subtree are settled
 * first, then the engine runs its activation or deactivation over the tree.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <utility>

namespace engine {

// The Transform is put in by hand instead of through attach(), so it holds index 0 and the
// engine's componentAttached never runs for it.
GameObject::GameObject(std::string name, Scene* scene) : m_name(std::move(name)), m_scene(scene) {
    auto t = std::make_unique<Transform>();
    m_transform = t.get();
    t->m_go = this;
    t->m_contactMask = 0; // no frame hooks
    t->m_typeNumber = t->componentTypeNumber();
    m_componentTypes.push_back(t->m_typeNumber);
    m_components.push_back(std::move(t));
    ++s_listsVersion;
    m_componentMasks.push_back(0);
}

GameObject::~GameObject() {
    // Components go in reverse order of attachment; the Transform (first) last.
    while (!m_components.empty()) {
        m_componentTypes.pop_back(); // first: lookups from a destructor see the lists agree
        m_components.pop_back();
    }
    ++s_listsVersion;
}

void GameObject::setTag(std::string t) {
    ++s_listsVersion;
    if (t == m_tag) return;
    std::string old = std::exchange(m_tag, std::move(t));
    // Walks by index because a hook may add components, and growth of the vector would invalidate
    // iterators.
    for (size_t i = 0; i < m_components.size(); ++i) m_components[i]->onTagChanged(old);
}

// A layer outside 0..31 leaves the old one in place, and setting the same layer again calls no
// hooks.
void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::warn("Layer {} for '{}' is outside 0..31; ignored", layer, m_name);
        return;
    }
    if (m_layer == layer) return;
    m_layer = layer;
    for (size_t i = 0; i < m_components.size(); ++i) m_components[i]->onLayerChanged();
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->m_go = this;
    c->m_contactMask = c->isBehaviour() ? c->contactHandlers() : 0;
    c->m_typeNumber = c->componentTypeNumber();
    Component& ref = *c;
    m_componentTypes.push_back(ref.m_typeNumber);
    m_components.push_back(std::move(c));
    ++s_listsVersion;
    m_componentMasks.push_back(ref.m_contactMask);
    addedContactListener();
    // Comes last, so whatever the engine runs for the new component finds it in all three lists.
    if (Engine::exists()) Engine::current().componentAttached(ref);
}

Component& GameObject::addComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    attach(std::move(c));
    return ref;
}

// A component that is not in the list is not deleted.
void GameObject::removeComponent(Component& c) {
    auto it = std::find_if(m_components.begin(), m_components.end(), [&](auto& p) { return p.get() == &c; });
    std::unique_ptr<Component> gone; // deleted once the lists agree again
    if (it != m_components.end()) {
        const auto at = it - m_components.begin();
        gone = std::move(*it);
        m_componentMasks.erase(m_componentMasks.begin() + at);
        m_componentTypes.erase(m_componentTypes.begin() + at);
        m_components.erase(it);
        ++s_listsVersion;
    }
    refreshContactListeners();
    gone.reset();
}

void GameObject::refreshContactListeners() {
    const uint8_t mask = m_contactMask, shared = m_sharedContactMask;
    uint8_t sole[6];
    std::copy(std::begin(m_soleListener), std::end(m_soleListener), sole);
    m_contactMask = m_sharedContactMask = 0;
    for (size_t i = 0; i < m_componentMasks.size(); ++i) {
        const uint8_t m = m_componentMasks[i];
        // Must precede the next line, or each bit would count as shared with itself. With masks
        // 0b011 and then 0b010, the second gives 0b011 & 0b010, so bit 1 is shared while bit 0
        // belongs to component 0 alone.
        m_sharedContactMask |= m_contactMask & m;
        m_contactMask |= m;
        for (int b = 0; b < 6; ++b)
            if ((m >> b) & 1) m_soleListener[b] = static_cast<uint8_t>(std::min<size_t>(i, 255));
    }
    // Indices that do not fit a byte are left to the general way.
    if (m_componentMasks.size() > 255) m_sharedContactMask = m_contactMask;
    // Who hears what on this object changed: remembered receivers are worked out again.
    if (mask != m_contactMask || shared != m_sharedContactMask || !std::equal(sole, sole + 6, m_soleListener))
        detail::receiversChanged();
}

void GameObject::addedContactListener() {
    // What refreshContactListeners() works out, for one mask appended: an object with many
    // components is built in time linear in their number.
    const size_t i = m_componentMasks.size() - 1;
    const uint8_t m = m_componentMasks[i];
    const uint8_t mask = m_contactMask, shared = m_sharedContactMask;
    bool soleMoved = false;
    m_sharedContactMask |= m_contactMask & m;
    m_contactMask |= m;
    for (int b = 0; b < 6; ++b)
        if ((m >> b) & 1) {
            const auto at = static_cast<uint8_t>(std::min<size_t>(i, 255));
            soleMoved = soleMoved || m_soleListener[b] != at;
            m_soleListener[b] = at;
        }
    if (m_componentMasks.size() > 255) m_sharedContactMask = m_contactMask;
    if (mask != m_contactMask || shared != m_sharedContactMask || soleMoved) detail::receiversChanged();
}

// An object is active only if its own flag and all its ancestors' flags are set, so the result is
// handed on to the children as their parentActive.
void GameObject::refreshActiveInHierarchy(bool parentActive) {
    const bool active = parentActive && m_activeSelf;
    // An object without listeners hears nothing either way.
    if (active != m_activeInHierarchy && m_contactMask != 0) detail::receiversChanged();
    setActiveInHierarchy(active);
    for (Transform* ch : m_transform->children()) ch->gameObject().refreshActiveInHierarchy(m_activeInHierarchy);
}

void GameObject::setActiveInHierarchy(bool active) {
    if (m_activeInHierarchy == active) return;
    // Set before the engine is told, since whether a hook runs depends on its object being active.
    m_activeInHierarchy = active;
    if (Engine::exists())
        for (auto& c : m_components)
            if (c->m_registered) Engine::current().hookRunChanged(*c);
}

void GameObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    const bool was = m_activeInHierarchy;
    Transform* p = m_transform->parent();
    // A root counts as having an active parent. Under an inactive parent, setActive(true) stores
    // the flag but the object stays inactive, so neither tree call below is made.
    refreshActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
    // In a scene that is not live only the flags change.
    if (!m_scene || !m_scene->isLive() || !Engine::exists()) return;
    if (was && !m_activeInHierarchy) Engine::current().deactivateTree(*this);
    else if (!was && m_activeInHierarchy) Engine::current().activateTree(*this);
}

namespace detail {
const Transform* parentOf(const Transform* t) { return t->parent(); }
const std::vector<Transform*>& childrenOf(const Transform* t) { return t->children(); }
GameObject& ownerOf(const Transform* t) { return t->gameObject(); }
Object* findTransformOn(GameObject& go) { return &go.transform(); }
// Gives nullptr for null or another type of object, which is how a GameObject reference field
// refuses a wrong target.
Object* asGameObject(Object* o) { return dynamic_cast<GameObject*>(o); }
Object* gameObjectAsObject(GameObject& go) { return &go; }
} // namespace detail

} // namespace engine
