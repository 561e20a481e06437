#pragma once
// Base of every behaviour attached to a GameObject.
//
// Hooks (all optional, called by the engine on the main thread):
//   awake        once, when the object is first active in the hierarchy
//   onEnable     each time the component becomes enabled on an active object
//   start        once, before its first update (only while enabled)
//   fixedUpdate  before every physics step
//   update       every frame; lateUpdate after every update of the frame
//   onDisable    when disabled, deactivated or destroyed; onDestroy when destroyed (if it woke)
//   contact hooks after each physics step (disabled components receive them too)
//
// Each concrete component puts ENGINE_COMPONENT(ClassName) in its body: it supplies the
// type name and the copy used by instantiate. Copies start fresh (not awake, not started).
#include "engine/core/ChildPaths.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    virtual std::unique_ptr<Component> clone() const = 0;
    virtual const char* typeName() const = 0;
    /// Declares the editor fields and public handlers (see Fields.h).
    virtual void reflect(Fields&) {}
    /// Declares the children it looks up by name at run time (see ChildPaths.h); called on a
    /// loaded object, so the list may depend on the fields and the object's name.
    virtual void childPaths(ChildPaths&) const {}

    GameObject& gameObject() const { return *m_go; }
    Transform& transform() const;
    bool hasGameObject() const { return m_go != nullptr; }

    bool enabled() const { return m_enabled; }
    /// Enabling calls onEnable (and schedules start); disabling calls onDisable. Routines keep running.
    void setEnabled(bool e);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Starts a routine owned by this component's object; logs and does nothing if the object is inactive.
    RoutineHandle startRoutine(Routine r);
    void stopRoutine(RoutineHandle h);
    void stopAllRoutines();

    template <class T> T* getComponent() const;
    template <class T> T* getComponentInParent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onCollisionEnter(const Collision2D&) {}
    virtual void onCollisionStay(const Collision2D&) {}
    virtual void onCollisionExit(const Collision2D&) {}
    virtual void onTriggerEnter(Collider2D&) {}
    virtual void onTriggerStay(Collider2D&) {}
    virtual void onTriggerExit(Collider2D&) {}
    /// A joint on this object broke (its component is removed right after).
    virtual void onJointBreak(Component& /*joint*/) {}
    /// The object's layer changed (colliders re-filter).
    virtual void onLayerChanged() {}
    /// The object's tag changed from `oldTag` (colliders whose trigger pairs go by tag re-filter).
    virtual void onTagChanged(const std::string& /*oldTag*/) {}
    /// The object was moved between scenes (bodies change worlds).
    virtual void onSceneChanged() {}
    /// The object or one of its ancestors got a new parent (colliders re-attach to bodies).
    virtual void onTransformParentChanged() {}

    /// False for engine parts that take no frame hooks (Transform).
    virtual bool isBehaviour() const { return true; }

    /// Bits of the contact handlers a component type has its own code for (ENGINE_COMPONENT works
    /// them out from the class); contacts are delivered only to the handlers that do something.
    enum ContactHandler : uint8_t {
        kCollisionEnter = 1,
        kCollisionStay = 2,
        kCollisionExit = 4,
        kTriggerEnter = 8,
        kTriggerStay = 16,
        kTriggerExit = 32,
        kAllContactHandlers = 63,
    };
    /// Bits of the frame hooks a component type has its own code for (ENGINE_COMPONENT works them
    /// out): the engine calls only those, in the order the components came.
    enum FrameHook : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllFrameHooks = 7 };
    virtual uint8_t frameHooks() const { return kAllFrameHooks; }
    /// A component with nothing to do in a frame hook for a while takes itself out of it (its
    /// place in the order is kept) and puts itself back the moment it has work again: a hook it
    /// sleeps through is simply not called. Both are cheap and may be called from any hook.
    void sleepHook(FrameHook h);
    void wakeHook(FrameHook h);
    bool hookAsleep(FrameHook h) const { return (m_hooksAsleep & h) != 0; }
    /// A type that does not say is taken to handle every contact.
    virtual uint8_t contactHandlers() const { return kAllContactHandlers; }
    /// The number of this component's class (ENGINE_COMPONENT gives each class one), or 0 for a
    /// class that does not declare itself; taken when attached. Finding components by type asks
    /// the language once per class and remembers the answer.
    virtual int32_t componentTypeNumber() const { return 0; }
    int32_t typeNumber() const { return m_typeNumber; }
    /// contactHandlers() of this component (0 for one without frame hooks), taken when attached.
    uint8_t contactMask() const { return m_contactMask; }
    bool started() const { return m_started; }
    bool awoken() const { return m_awoken; }
    bool isBeingDestroyed() const { return m_destroyRequested; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* m_go = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableCalled = false;
    bool m_destroyRequested = false;
    bool m_pendingStart = false;
    bool m_registered = false;                ///< in the engine's frame hook lists
    uint8_t m_hooksAsleep = 0;                ///< FrameHook bits taken out by sleepHook
    int32_t m_hookIndex[3] = {-1, -1, -1};    ///< position in each of them (fixed, update, late)
    uint8_t m_contactMask = kAllContactHandlers;
    int32_t m_typeNumber = 0;
};

namespace detail {
/// True when the member pointer names Component's own (empty) handler, i.e. the type does not
/// override it anywhere on its way down from Component.
template <class C, class... A> constexpr bool componentsOwn(void (C::*)(A...)) {
    return std::is_same_v<C, Component>;
}
template <class C, class... A> constexpr uint8_t handlerBit(void (C::*h)(A...), uint8_t bit) {
    return componentsOwn(h) ? 0 : bit;
}

/// A new number for a component class (1, 2, ...), on the main thread.
int32_t newComponentTypeNumber();

/// Per target type T, by class number: 0 not asked yet, 1 a T, 2 not a T.
template <class T> std::vector<uint8_t>& castAnswers() {
    static std::vector<uint8_t> answers;
    return answers;
}

/// dynamic_cast<T*>(c) for a component on an object, without walking the class tree again for a
/// class already asked about.
template <class T> T* componentAs(Component* c) {
    if (const int32_t n = c->typeNumber(); n > 0) {
        std::vector<uint8_t>& known = castAnswers<std::remove_cv_t<T>>();
        if (static_cast<size_t>(n) >= known.size()) known.resize(static_cast<size_t>(n) + 1, 0);
        uint8_t& k = known[static_cast<size_t>(n)];
        if (k == 0) k = dynamic_cast<T*>(c) ? 1 : 2;
        if (k == 2) return nullptr;
        if constexpr (std::is_base_of_v<Component, std::remove_cv_t<T>>) return static_cast<T*>(c);
    }
    return dynamic_cast<T*>(c);
}
} // namespace detail

#define ENGINE_COMPONENT(Type)                                                                            \
public:                                                                                                   \
    std::unique_ptr<::engine::Component> clone() const override { return std::make_unique<Type>(*this); } \
    const char* typeName() const override { return #Type; }                                              \
    static constexpr const char* staticTypeName() { return #Type; }                                      \
    static int32_t staticTypeNumber() {                                                                   \
        static const int32_t number = ::engine::detail::newComponentTypeNumber();                         \
        return number;                                                                                    \
    }                                                                                                     \
    /* A class below this one that does not declare itself is left to the general answers. */            \
    int32_t componentTypeNumber() const override {                                                        \
        return typeid(*this) == typeid(Type) ? staticTypeNumber() : 0;                                    \
    }                                                                                                     \
    uint8_t frameHooks() const override {                                                                 \
        using C = ::engine::Component;                                                                    \
        if (typeid(*this) != typeid(Type)) return C::kAllFrameHooks;                                      \
        return static_cast<uint8_t>(::engine::detail::handlerBit(&Type::fixedUpdate, C::kFixedUpdate) |   \
                                    ::engine::detail::handlerBit(&Type::update, C::kUpdate) |             \
                                    ::engine::detail::handlerBit(&Type::lateUpdate, C::kLateUpdate));     \
    }                                                                                                     \
    uint8_t contactHandlers() const override {                                                            \
        using C = ::engine::Component;                                                                    \
        if (typeid(*this) != typeid(Type)) return C::kAllContactHandlers;                                 \
        return static_cast<uint8_t>(                                                                      \
            ::engine::detail::handlerBit(&Type::onCollisionEnter, C::kCollisionEnter) |                   \
            ::engine::detail::handlerBit(&Type::onCollisionStay, C::kCollisionStay) |                     \
            ::engine::detail::handlerBit(&Type::onCollisionExit, C::kCollisionExit) |                     \
            ::engine::detail::handlerBit(&Type::onTriggerEnter, C::kTriggerEnter) |                       \
            ::engine::detail::handlerBit(&Type::onTriggerStay, C::kTriggerStay) |                         \
            ::engine::detail::handlerBit(&Type::onTriggerExit, C::kTriggerExit));                         \
    }

} // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T> T* Component::getComponent() const { return m_go->getComponent<T>(); }
template <class T> T* Component::getComponentInParent() const { return m_go->getComponentInParent<T>(); }
template <class T> T* Component::getComponentInChildren(bool inc) const {
    return m_go->getComponentInChildren<T>(inc);
}
template <class T> std::vector<T*> Component::getComponentsInChildren(bool inc) const {
    return m_go->getComponentsInChildren<T>(inc);
}
} // namespace engine
