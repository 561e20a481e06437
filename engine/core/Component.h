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
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>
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
    /// The object was moved between scenes (bodies change worlds).
    virtual void onSceneChanged() {}
    /// The object or one of its ancestors got a new parent (colliders re-attach to bodies).
    virtual void onTransformParentChanged() {}

    /// False for engine parts that take no frame hooks (Transform).
    virtual bool isBehaviour() const { return true; }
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
    int32_t m_listIndex = -1; ///< position in the engine's behaviour list
};

#define ENGINE_COMPONENT(Type)                                                                            \
public:                                                                                                   \
    std::unique_ptr<::engine::Component> clone() const override { return std::make_unique<Type>(*this); } \
    const char* typeName() const override { return #Type; }                                              \
    static constexpr const char* staticTypeName() { return #Type; }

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
