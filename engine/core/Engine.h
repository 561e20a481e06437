#pragma once
// The frame loop and the world of scene objects.
//
// One frame, in this order:
//   1 input is polled (systems)          6 routines due this frame resume
//   2 a requested scene change happens   7 lateUpdate
//   3 pending start calls                8 due destroys take effect
//   4 fixed steps: fixedUpdate, then     9 render (systems)
//     each scene extension's fixedStep  10 end-of-frame routines resume
//     (physics step + contact dispatch)
//   5 update
// Starts also run right before update, so objects made during the fixed steps start in time.
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"

#include <cassert>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

/// App-level services hooked into the frame (input, rendering, audio).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void pollInput() {}
    virtual void render() {}
    virtual void endFrame() {}
};

enum class FramePhase { Idle, Input, SceneChange, Start, Fixed, Update, Routines, LateUpdate, Destroy, Render, EndOfFrame };

class Engine {
public:
    /// Makes this the current engine. The clock defaults to a virtual 60 fps clock.
    explicit Engine(std::unique_ptr<Clock> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists() { return s_current != nullptr; }
    /// The current engine, or nullptr when none runs.
    static Engine* currentOrNull() { return s_current; }

    /// Runs one frame.
    void frame();
    void stepFrames(int n);
    /// Runs frames until at least `seconds` of real time have passed.
    void stepRealSeconds(double seconds);

    SceneManager& scenes() { return m_scenes; }
    Scene& activeScene() const { return *m_active; }
    /// How many scenes have gone live in this engine (a reload counts): a number that changes
    /// whenever the active scene does, for what belongs to one scene's screen.
    uint64_t sceneLoads() const { return m_sceneLoads; }
    /// Objects kept across scene loads.
    Scene& persistentScene() const { return *m_persistent; }
    Scheduler& scheduler() { return m_scheduler; }
    Clock& clock() const { return *m_clock; }
    FramePhase phase() const { return m_phase; }
    /// Physics steps the last frame ran (0 while frozen, held or between steps).
    int fixedStepsLastFrame() const { return m_fixedStepsLastFrame; }

    /// The clock reading the last frame started at (a replay starts from it).
    double lastRealTime() const { return m_lastReal; }
    /// Playback: the next frame's real step is measured from `t`.
    void setLastRealTime(double t) { m_lastReal = t; }
    /// The physics step length the unstepped remainder was measured against (0: none yet); a
    /// replay starts from it, since a change of step length carries the remainder over.
    float carriedStepLength() const { return m_stepLength; }
    void setCarriedStepLength(float s) { m_stepLength = s; }

    void addSystem(EngineSystem* s);
    void removeSystem(EngineSystem* s);

    /// Loads a scene now, outside the frame (start-up and tools). Returns false if it failed.
    bool loadSceneNow(const std::string& name);

    // ---- object world ----
    /// Deep copy of `original` (with children and components) into the active scene or under `parent`.
    /// References inside the copied tree point at the copies; others are kept.
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& instantiate(const GameObject& original, Vec3 position, float rotation, Transform* parent = nullptr);
    /// Destroys after `delay` game seconds, after the lateUpdate of the frame it falls due.
    void destroy(GameObject& go, float delay = 0);
    void destroy(Component& c, float delay = 0);
    /// Keeps a root object (and its children) across scene loads.
    void dontDestroyOnLoad(GameObject& go);

    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    /// First active object with this name (live scenes).
    GameObject* find(const std::string& name) const;
    template <class T> T* findObjectOfType() const {
        T* found = nullptr;
        forEachLiveObject([&](GameObject& go) {
            if (found || !go.activeInHierarchy()) return;
            for (auto& c : go.components())
                if (auto* t = detail::componentAs<T>(c.get()); t && c->enabled() && !c->isBeingDestroyed()) {
                    found = t;
                    return;
                }
        });
        return found;
    }
    template <class T> std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        forEachLiveObject([&](GameObject& go) {
            if (!go.activeInHierarchy()) return;
            for (auto& c : go.components())
                if (auto* t = detail::componentAs<T>(c.get()); t && !c->isBeingDestroyed()) out.push_back(t);
        });
        return out;
    }
    /// Every object of the live scenes with this tag, in the order forEachLiveObject visits them,
    /// active or not and destroy marks included (callers filter). The list is remembered per tag
    /// while GameObject::listsVersion stands still, so a per-frame search costs only its matches.
    /// `f` must not make, delete or retag objects while it runs.
    template <class F> void forEachWithTag(std::string_view tag, F&& f) const {
        const std::vector<GameObject*>& list = taggedObjects(tag);
        [[maybe_unused]] const uint64_t version = GameObject::listsVersion();
        for (size_t i = 0; i < list.size(); ++i) {
            f(*list[i]);
            assert(GameObject::listsVersion() == version && "forEachWithTag: objects changed inside f");
        }
    }
    template <class F> void forEachLiveObject(F&& f) const {
        for (Scene* s : {m_active.get(), m_persistent.get()})
            for (size_t i = 0; i < s->m_objects.size(); ++i)
                if (GameObject* go = s->m_objects[i].get()) f(*go);
    }

    // ---- used by GameObject / Component ----
    void componentAttached(Component& c);
    /// A registered component was started, enabled or disabled, slept or woke a hook, or its
    /// object's activity changed.
    void hookRunChanged(Component& c);
    void activateTree(GameObject& root);
    void deactivateTree(GameObject& root);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    /// Deletes an object tree now, running onDisable/onDestroy when `hooks`.
    void destroyNow(GameObject& go, bool hooks = true);
    void destroyComponentNow(Component& c);
    /// Moves an object tree into another scene (its root becomes a root there unless parented).
    void moveToScene(GameObject& go, Scene& target);
    /// Instantiate into a given scene (scene sources building a scene that is not live yet).
    GameObject& instantiateInto(Scene& scene, const GameObject& original, Transform* parent = nullptr);

private:
    void runPendingStarts();
    void processDestroys(bool all);
    /// Destroys every object of `scene` now, with hooks, including objects those hooks make.
    void destroyAllIn(Scene& scene);
    /// Deep copy into `scene`; `position` (world) and `rotation` are set before hooks run when given.
    GameObject& copyInto(Scene& scene, const GameObject& original, Transform* parent, const Vec3* position,
                         float rotation);
    /// Where a new object under `parent` lives: the parent's scene, else the active one.
    Scene& sceneFor(Transform* parent) const;
    void switchScene(const std::string& name);
    void awakeComponent(Component& c);
    void compactBehaviours();

    std::unique_ptr<Clock> m_clock;
    Scheduler m_scheduler;
    SceneManager m_scenes;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    std::vector<EngineSystem*> m_systems;
    /// The behaviours with their own fixedUpdate, update and lateUpdate, each list in the order
    /// they came (emptied slots are null until the list is compacted).
    std::vector<Component*> m_hooked[3];
    /// Beside each list: whether that component runs now (started, enabled, its object active,
    /// that hook not asleep), so the loops touch only the components that run.
    std::vector<uint8_t> m_hookRuns[3];
    static bool runsHook(const Component& c, int hook);
    std::vector<Ref<Component>> m_pendingStarts;
    const std::vector<GameObject*>& taggedObjects(std::string_view tag) const;
    struct TagList {
        uint64_t version = 0;
        std::vector<GameObject*> objects;
    };
    mutable std::map<std::string, TagList, std::less<>> m_tagLists; // nodes stay put while in use
    struct PendingDestroy {
        ObjectHandle target;
        double due;
    };
    std::vector<PendingDestroy> m_destroys;
    bool m_behavioursDirty = false;
    int m_deferHooks = 0;
    uint64_t m_sceneLoads = 0;
    void makeLive(Scene& s);
    void registerBehaviour(Component& c);
    void unregisterBehaviour(Component& c);
    FramePhase m_phase = FramePhase::Idle;
    int m_fixedStepsLastFrame = 0;
    /// The step length the unstepped remainder of game time was left against (0: none yet).
    float m_stepLength = 0.f;
    double m_lastReal = 0;
    Engine* m_previous = nullptr;
    static inline Engine* s_current = nullptr;
};

// Shorthands on the current engine.
inline GameObject& instantiate(const GameObject& original, Transform* parent = nullptr) {
    return Engine::current().instantiate(original, parent);
}
inline GameObject& instantiate(const GameObject& original, Vec3 position, float rotation = 0,
                               Transform* parent = nullptr) {
    return Engine::current().instantiate(original, position, rotation, parent);
}
inline void destroy(GameObject& go, float delay = 0) { Engine::current().destroy(go, delay); }
inline void destroy(Component& c, float delay = 0) { Engine::current().destroy(c, delay); }
inline void dontDestroyOnLoad(GameObject& go) { Engine::current().dontDestroyOnLoad(go); }
inline GameObject* findWithTag(const std::string& tag) { return Engine::current().findWithTag(tag); }
inline std::vector<GameObject*> findAllWithTag(const std::string& tag) {
    return Engine::current().findAllWithTag(tag);
}
template <class T> T* findObjectOfType() { return Engine::current().findObjectOfType<T>(); }
inline SceneManager& sceneManager() { return Engine::current().scenes(); }

} // namespace engine
