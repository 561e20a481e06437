/*
 * Runs one game: each frame sets the clock values, then goes through input, scene switch, starts,
 * fixed steps, updates, routines, late updates, destroys and drawing in that order. Components get
 * awake and onEnable when they become active in a live scene, then queue for start, after which
 * cached flags let their frame hooks run. Requested destroys are queued as well and carried out
 * late in the frame, so hooks can go on using the objects until then. Copies are built with hooks
 * held back until their references are remapped. A persistent scene beside the active one outlives
 * scene switches.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/replay/ReplayTap.h"
#include "engine/services/AdService.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace engine {
namespace {
// With a 20 ms step this covers 1.28 s of game time in one frame; a longer backlog is dropped, not
// caught up later.
constexpr int kMaxFixedStepsPerFrame = 64;

// Points references inside a copied tree at the copies.
class RemapFields final : public Fields {
public:
    explicit RemapFields(const std::unordered_map<uint64_t, Object*>& map) : m_map(map) {}
    void field(std::string_view, void* value, const FieldType& type) override { visit(value, type); }

private:
    // Index in the high half, generation in the low half: index 3, generation 2 gives 0x300000002.
    // It has to match handleKey, which fills the map searched here.
    static uint64_t key(ObjectHandle h) { return (uint64_t(h.index) << 32) | h.generation; }
    void visit(void* value, const FieldType& type) {
        if (type.kind == FieldKind::Ref) {
            // A handle that is not in the map points outside the copied tree, or to nothing, and
            // is left as it is, so a copy still shares outside objects with its original.
            auto it = m_map.find(key(type.getHandle(value)));
            if (it != m_map.end()) type.setHandle(value, it->second->handle());
        } else if (type.kind == FieldKind::Array && type.element &&
                   (type.element->kind == FieldKind::Ref || type.element->kind == FieldKind::Array)) {
            // Arrays of arrays are followed down to their references; arrays of other kinds hold
            // nothing to remap and are skipped.
            size_t n = type.arraySize(value);
            for (size_t i = 0; i < n; ++i) visit(type.arrayAt(value, i), *type.element);
        }
    }
    const std::unordered_map<uint64_t, Object*>& m_map;
};

uint64_t handleKey(ObjectHandle h) { return (uint64_t(h.index) << 32) | h.generation; }
} // namespace

// Engines nest: the one that was current is remembered here and put back by the destructor, so
// they must be destroyed in the reverse order of their creation.
Engine::Engine(std::unique_ptr<Clock> clock)
    : m_clock(clock ? std::move(clock) : std::make_unique<VirtualClock>()), m_previous(s_current) {
    Time::reset();
    s_current = this;
    m_scenes.m_engine = this;
    m_active = std::make_unique<Scene>("Untitled", -1);
    m_active->m_live = true;
    m_persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    m_persistent->m_live = true;
    // Taken from the clock now, so the first frame measures real time from construction and not
    // from the clock's zero.
    m_lastReal = m_clock->now();
}

Engine::~Engine() {
    // The scenes are emptied while s_current still names this engine, so onDisable and onDestroy
    // hooks can call Engine::current().
    for (Scene* s : {m_active.get(), m_persistent.get()})
        destroyAllIn(*s);
    m_active.reset();
    m_persistent.reset();
    s_current = m_previous;
}

Engine& Engine::current() {
    if (!s_current) {
        log::error("No engine is running");
        std::abort();
    }
    return *s_current;
}


void Engine::addSystem(EngineSystem* s) { m_systems.push_back(s); }
void Engine::removeSystem(EngineSystem* s) { std::erase(m_systems, s); }

// ---------------------------------------------------------------- frame

void Engine::frame() {
    m_clock->beginFrame();
    ReplayTap* const tap = replayTap();
    // With a tap in place its answer replaces the clock's time, and the time values below all
    // follow from that answer.
    const double now = tap ? tap->frameBegins(m_clock->now()) : m_clock->now();
    // A time earlier than the last frame's gives a step of 0, so game time does not run backwards.
    const double realDt = std::max(0.0, now - m_lastReal);
    m_lastReal = now;
    Time::unscaledDeltaTime = static_cast<float>(realDt);
    Time::realtimeSinceStartup = now;
    Time::unscaledTime += realDt;
    // A full-screen advert stops the game under it, as the phone pauses the app while one plays:
    // no game time passes until it closes. The time scale is left as the game set it, so a paused
    // or frozen match stays so, a fight goes on at the speed it had, and a speed set behind the
    // advert (a countdown that ended meanwhile) is the one that applies afterwards.
    Time::held = adService().isShowingFullScreen();
    if (tap) Time::held = tap->advertHolds(Time::held);
    if (!Time::held) Time::playRealtime += realDt;
    // The cap applies to real time; game time is the capped time scaled.
    Time::deltaTime = Time::held ? 0.f
                                 : std::min(static_cast<float>(realDt), Time::maximumDeltaTime) * Time::timeScale;
    // With a cap of 0.1 s and a time scale of 0.5, a 0.4 s hitch moves game time on by 0.05 s.
    Time::time += Time::deltaTime;
    ++Time::frameCount;

    m_phase = FramePhase::Input;
    for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->pollInput();
    if (tap) tap->phaseEnded(FramePhase::Input);

    m_phase = FramePhase::SceneChange;
    if (m_scenes.m_pending) {
        // The request is copied and cleared before the switch, so a scene change asked for by a
        // hook during the switch is kept and served in the next frame.
        std::string name = *m_scenes.m_pending;
        m_scenes.m_pending.reset();
        switchScene(name);
    }
    if (tap) tap->phaseEnded(FramePhase::SceneChange);

    m_phase = FramePhase::Start;
    runPendingStarts();
    if (tap) tap->phaseEnded(FramePhase::Start);

    m_phase = FramePhase::Fixed;
    // Game time the earlier frames left unstepped is a part of a step of the length it was
    // measured against. When the step length has changed since (slow motion starts or ends), it
    // is carried over as the same part of a step at the new length; spent at the new length as
    // it is, a 20 ms remainder would make a burst of 1 ms steps in this one frame. While game time
    // stands still (frozen, or under an advert) the carry waits for the first frame it moves
    // again, so however long the pause, and whatever the step length did during it, the same
    // carry is made.
    if (const float fdt = Time::fixedDeltaTime; Time::deltaTime > 0.f && fdt > 0.f && m_stepLength > 0.f && fdt != m_stepLength) {
        // Example: the step goes from 0.02 to 0.001 with 0.01 s left over. That was half a step,
        // so the new remainder is 0.0005 s, half a step again.
        const double frameStart = Time::time - Time::deltaTime;
        const double left = frameStart - Time::fixedTime;
        if (left > 0) Time::fixedTime = frameStart - left * (static_cast<double>(fdt) / m_stepLength);
    }
    int steps = 0;
    // The small tolerance lets a step that ends exactly at the frame's time run now, even when
    // rounding puts its sum a hair above.
    while (!Time::held && Time::fixedDeltaTime > 0.f && Time::fixedTime + Time::fixedDeltaTime <= Time::time + 1e-7) {
        if (++steps > kMaxFixedStepsPerFrame) {
            // Jumping to the present discards the backlog; otherwise slow steps would leave more
            // to do in the following frame, and the game would fall further behind.
            Time::fixedTime = Time::time;
            break;
        }
        const float fdt = Time::fixedDeltaTime;
        Time::fixedTime += fdt;
        const double frameTime = Time::time;
        const float frameDelta = Time::deltaTime;
        // During a step, Time shows the step's own time and length, so code that reads deltaTime
        // works in both kinds of update. The frame's values are put back after the step.
        Time::time = Time::fixedTime;
        Time::deltaTime = fdt;
        Time::inFixedStep = true;
        // Walked by index because a hook can register components and make the vector grow, which
        // would break iterators. A component added here has a run flag of 0 until it is started,
        // and a removed one leaves a null entry whose flag is also 0.
        for (size_t i = 0; i < m_hooked[0].size(); ++i) {
            assert(m_hookRuns[0][i] == (m_hooked[0][i] && runsHook(*m_hooked[0][i], 0)));
            if (m_hookRuns[0][i]) m_hooked[0][i]->fixedUpdate();
        }
        // Scene extensions step after the fixedUpdate hooks, so they work with what those hooks
        // set in this same step.
        for (Scene* s : {m_active.get(), m_persistent.get()})
            for (size_t e = 0; e < s->m_extensions.size(); ++e) s->m_extensions[e].second->fixedStep(fdt);
        Time::inFixedStep = false;
        Time::time = frameTime;
        Time::deltaTime = frameDelta;
    }
    m_fixedStepsLastFrame = std::min(steps, kMaxFixedStepsPerFrame);
    if (Time::deltaTime > 0.f && Time::fixedDeltaTime > 0.f) m_stepLength = Time::fixedDeltaTime; // what the remainder is a part of
    if (tap) tap->phaseEnded(FramePhase::Fixed);

    m_phase = FramePhase::Update;
    // A second round of starts, so that components made during the fixed steps get start before
    // their first update.
    runPendingStarts();
    for (size_t i = 0; i < m_hooked[1].size(); ++i) {
        assert(m_hookRuns[1][i] == (m_hooked[1][i] && runsHook(*m_hooked[1][i], 1)));
        if (m_hookRuns[1][i]) m_hooked[1][i]->update();
    }
    if (tap) tap->phaseEnded(FramePhase::Update);

    m_phase = FramePhase::Routines;
    m_scheduler.resumeFramePhase();
    if (tap) tap->phaseEnded(FramePhase::Routines);

    m_phase = FramePhase::LateUpdate;
    for (size_t i = 0; i < m_hooked[2].size(); ++i) {
        assert(m_hookRuns[2][i] == (m_hooked[2][i] && runsHook(*m_hooked[2][i], 2)));
        if (m_hookRuns[2][i]) m_hooked[2][i]->lateUpdate();
    }
    if (tap) tap->phaseEnded(FramePhase::LateUpdate);

    m_phase = FramePhase::Destroy;
    // Destroys come after the last update hooks and before lateFrame and render, so an object
    // whose time is up is gone before the frame is drawn.
    processDestroys(false);
    // The lists are closed up here because no loop over them is running; moving entries inside a
    // hook loop would make it skip or repeat components.
    if (m_behavioursDirty) compactBehaviours();
    for (Scene* s : {m_active.get(), m_persistent.get()})
        for (size_t e = 0; e < s->m_extensions.size(); ++e) s->m_extensions[e].second->lateFrame();
    if (tap) tap->phaseEnded(FramePhase::Destroy);

    m_phase = FramePhase::Render;
    for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->render();
    if (tap) tap->phaseEnded(FramePhase::Render);

    m_phase = FramePhase::EndOfFrame;
    m_scheduler.resumeEndOfFrame();
    for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->endFrame();
    m_phase = FramePhase::Idle;
    if (tap) {
        tap->phaseEnded(FramePhase::EndOfFrame);
        tap->frameEnded();
    }
}

void Engine::stepFrames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void Engine::stepRealSeconds(double seconds) {
    // Runs at least one frame. The slack keeps rounding from adding one: with a clock that moves
    // 0.25 s a frame, 1 s takes four frames. The loop ends only if the clock advances.
    const double end = m_clock->now() + seconds - 1e-9;
    do frame();
    while (m_clock->now() < end);
}

// ---------------------------------------------------------------- lifecycle

void Engine::registerBehaviour(Component& c) {
    // Calling this again for a registered component does nothing, so the paths that wake objects
    // can call it without checking first.
    if (!c.isBehaviour() || c.m_registered) return;
    c.m_registered = true;
    // A hook the class does not have would do nothing: it is left out of that list.
    const uint8_t hooks = c.frameHooks();
    for (int h = 0; h < 3; ++h)
        if (hooks & (1 << h)) {
            // The component remembers its place in each list, so it can be unregistered and its
            // flag updated without a search. The list and its flags must grow together, since both
            // use this index.
            c.m_hookIndex[h] = static_cast<int32_t>(m_hooked[h].size());
            m_hooked[h].push_back(&c);
            m_hookRuns[h].push_back(runsHook(c, h));
        }
}

void Engine::unregisterBehaviour(Component& c) {
    if (!c.m_registered) return;
    c.m_registered = false;
    for (int h = 0; h < 3; ++h)
        if (c.m_hookIndex[h] >= 0) {
            // The entry is blanked and not erased, because a frame loop may be walking this list;
            // erasing would also shift the stored index of the entries behind it.
            m_hooked[h][static_cast<size_t>(c.m_hookIndex[h])] = nullptr;
            m_hookRuns[h][static_cast<size_t>(c.m_hookIndex[h])] = 0;
            c.m_hookIndex[h] = -1;
        }
    m_behavioursDirty = true;
}

// Requiring m_started keeps the frame hooks from running before start(). Sleeping hooks are masked
// one by one, so a component can skip update and still get lateUpdate.
bool Engine::runsHook(const Component& c, int h) {
    return c.m_started && c.m_enabled && c.m_go->m_activeInHierarchy && !(c.m_hooksAsleep & (1 << h));
}

// Refreshes the cached answers of runsHook. It has to be called after a change to anything
// runsHook reads, or the loops in frame() act on an old flag and their asserts fail.
void Engine::hookRunChanged(Component& c) {
    for (int h = 0; h < 3; ++h)
        if (const int32_t i = c.m_hookIndex[h]; i >= 0) m_hookRuns[h][static_cast<size_t>(i)] = runsHook(c, h);
}

void Engine::componentAttached(Component& c) {
    Scene* s = c.m_go->scene();
    if (!s || !s->isLive()) return;
    registerBehaviour(c);
    // While a copy is being built its references may still point at the originals, so awake is put
    // off; copyInto wakes the finished tree through activateTree.
    if (m_deferHooks > 0 || !c.m_go->activeInHierarchy()) return;
    awakeComponent(c);
    // Checked afresh, since awake may have disabled or destroyed the component, switched off its
    // object, or already led to onEnable.
    if (c.m_enabled && c.m_go->activeInHierarchy() && !c.m_enableCalled && !c.m_destroyRequested) {
        c.m_enableCalled = true;
        c.onEnable();
    }
    if (!c.m_started && !c.m_pendingStart) {
        c.m_pendingStart = true;
        m_pendingStarts.emplace_back(&c);
    }
}

void Engine::awakeComponent(Component& c) {
    if (c.m_awoken) return;
    // Set before the call, so that an awake which leads back here does not run twice.
    c.m_awoken = true;
    c.awake();
}

void Engine::activateTree(GameObject& root) {
    root.transform().visit([&](Transform& t) {
        GameObject& go = t.gameObject();
        if (!go.activeInHierarchy() || go.m_destroyRequested) return false;
        // By index, as awake or onEnable can add components to this object and so grow the list.
        for (size_t i = 0; i < go.m_components.size(); ++i) {
            Component& c = *go.m_components[i];
            if (!c.isBehaviour() || c.m_destroyRequested) continue;
            registerBehaviour(c);
            awakeComponent(c);
            if (!go.activeInHierarchy()) return false; // awake deactivated it
            if (c.m_enabled && !c.m_enableCalled) {
                c.m_enableCalled = true;
                c.onEnable();
            }
            if (!c.m_started && !c.m_pendingStart) {
                // The flag keeps a component from being queued twice when it is switched off and
                // on again before its start has run.
                c.m_pendingStart = true;
                m_pendingStarts.emplace_back(&c);
            }
        }
        return true;
    });
}

void Engine::deactivateTree(GameObject& root) {
    root.transform().visit([&](Transform& t) {
        GameObject& go = t.gameObject();
        if (&go != &root && !go.activeSelf()) return false; // was inactive already
        for (size_t i = 0; i < go.m_components.size(); ++i) {
            Component& c = *go.m_components[i];
            // m_enableCalled pairs the hooks: onDisable goes only to components whose onEnable
            // ran, once for each time.
            if (c.m_enableCalled) {
                c.m_enableCalled = false;
                c.onDisable();
            }
        }
        // The object's routines are stopped as well, unlike in disableComponent, which leaves the
        // scheduler alone.
        m_scheduler.stopAllOf(go);
        return true;
    });
}

void Engine::enableComponent(Component& c) {
    // Before awake has run nothing is called here: the flag is enough, and the later wake-up calls
    // onEnable after awake, in the right order.
    if (!c.m_go->scene() || !c.m_go->scene()->isLive() || !c.m_go->activeInHierarchy() || !c.m_awoken) return;
    if (!c.m_enableCalled) {
        c.m_enableCalled = true;
        c.onEnable();
    }
    if (!c.m_started && !c.m_pendingStart) {
        c.m_pendingStart = true;
        m_pendingStarts.emplace_back(&c);
    }
}

void Engine::disableComponent(Component& c) {
    if (c.m_enableCalled) {
        c.m_enableCalled = false;
        c.onDisable();
    }
}

void Engine::runPendingStarts() {
    // A start() may queue more starts; they get their own round in the same call, up to 16 rounds.
    // What remains stays queued for the next call, so starts that keep making new ones cannot hang
    // the frame.
    for (int guard = 0; guard < 16 && !m_pendingStarts.empty(); ++guard) {
        std::vector<Ref<Component>> batch;
        // Swapped out first, so components queued by a start() land in a fresh list and not in the
        // one being walked.
        batch.swap(m_pendingStarts);
        for (auto& r : batch) {
            // The queue holds references, not pointers: a component destroyed while waiting gives
            // null here and is passed over.
            Component* c = r.get();
            if (!c) continue;
            c->m_pendingStart = false;
            if (c->m_started || c->m_destroyRequested) continue;
            if (!c->isActiveAndEnabled() || !c->m_awoken) continue; // re-queued when enabled/activated
            // Set before start() runs, together with the hook flags, so a start() that switches
            // its own component off or on does not queue it again.
            c->m_started = true;
            if (c->m_registered) hookRunChanged(*c);
            c->start();
        }
    }
}

// ---------------------------------------------------------------- destroy

void Engine::destroy(GameObject& go, float delay) {
    // The delay counts in game time, so it stands still while the game is frozen; a negative one
    // counts as 0. The handle, not the address, is stored because the target may be gone by then.
    m_destroys.push_back({go.handle(), Time::time + std::max(0.f, delay)});
}

void Engine::destroy(Component& c, float delay) {
    if (!c.isBehaviour()) {
        log::warn("Destroying the Transform of '{}' is not allowed; destroy the object instead", c.gameObject().name());
        return;
    }
    m_destroys.push_back({c.handle(), Time::time + std::max(0.f, delay)});
}

void Engine::processDestroys(bool all) {
    // Hooks run by a destroy may ask for further destroys that are due at once; these are served
    // in the same call, for at most 32 rounds.
    for (int guard = 0; guard < 32; ++guard) {
        std::vector<PendingDestroy> due;
        for (size_t i = 0; i < m_destroys.size();) {
            if (all || m_destroys[i].due <= Time::time + 1e-7) {
                due.push_back(m_destroys[i]);
                // The last entry fills the gap and i stays put so that it is checked too. This
                // does not keep the order: A, B, C, all due, are destroyed as A, C, B.
                m_destroys[i] = m_destroys.back();
                m_destroys.pop_back();
            } else {
                ++i;
            }
        }
        if (due.empty()) return;
        for (auto& d : due) {
            Object* o = Object::resolve(d.target);
            // An object that was queued twice, or freed along with its parent, no longer resolves
            // and is skipped.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) destroyNow(*go, true);
            else if (auto* c = dynamic_cast<Component*>(o)) destroyComponentNow(*c);
        }
    }
}

void Engine::destroyComponentNow(Component& c) {
    if (c.m_destroyRequested) return;
    // Raised before the hooks, so a hook that destroys its own component again returns at the
    // check above.
    c.m_destroyRequested = true;
    detail::receiversChanged();
    GameObject& go = *c.m_go;
    const bool live = go.scene() && go.scene()->isLive();
    if (live && c.m_enableCalled) {
        c.m_enableCalled = false;
        c.onDisable();
    }
    if (live && c.m_awoken) c.onDestroy();
    m_scheduler.stopAllOf(c);
    unregisterBehaviour(c);
    // Removal comes last, since the steps before it still use the component.
    go.removeComponent(c);
}

void Engine::destroyNow(GameObject& go, bool hooks) {
    if (go.m_destroyRequested) return;
    detail::receiversChanged();
    // The tree is gathered and marked before any hook runs, so a hook that destroys one of these
    // objects again has no effect.
    std::vector<GameObject*> tree;
    go.transform().visit([&](Transform& t) {
        tree.push_back(&t.gameObject());
        t.gameObject().m_destroyRequested = true;
        return true;
    });
    const bool live = go.scene() && go.scene()->isLive();
    if (hooks && live) {
        // The whole tree gets onDisable before the first onDestroy, so no component in it is torn
        // down while another is still enabled.
        for (GameObject* o : tree)
            for (size_t i = 0; i < o->m_components.size(); ++i) {
                Component& c = *o->m_components[i];
                if (c.m_enableCalled) {
                    c.m_enableCalled = false;
                    c.onDisable();
                }
            }
        for (GameObject* o : tree)
            for (size_t i = 0; i < o->m_components.size(); ++i) {
                Component& c = *o->m_components[i];
                c.m_destroyRequested = true;
                if (c.m_awoken) c.onDestroy();
            }
    }
    for (GameObject* o : tree) {
        m_scheduler.stopAllOf(*o);
        // Also covers components that the hook passes missed, as when hooks are off or the scene
        // is not live, so neither the scheduler nor the hook lists keep a pointer to them.
        for (auto& c : o->m_components) {
            c->m_destroyRequested = true;
            m_scheduler.stopAllOf(*c);
            unregisterBehaviour(*c);
        }
    }
    detail::receiversChanged(); // the hooks above ran with some flags still unset
    // Only the top of the tree is unlinked from its parent; the links inside it go when its
    // objects are freed together.
    if (Transform* p = go.transform().m_parent) {
        auto& v = p->m_children;
        v.erase(std::find(v.begin(), v.end(), &go.transform()));
        go.transform().m_parent = nullptr;
    }
    Scene* scene = go.scene();
    if (!scene) return;
    // The scene owns every object of the tree; free them together (children are in `tree` too),
    // in creation order. Each leaves its own slot, so the cost follows the tree, not the scene.
    std::sort(tree.begin(), tree.end(),
              [](const GameObject* a, const GameObject* b) { return a->m_sceneSlot < b->m_sceneSlot; });
    std::vector<std::unique_ptr<GameObject>> doomed;
    // The owners are collected first, so the objects are freed only after the whole tree has left
    // the scene's slots.
    doomed.reserve(tree.size());
    for (GameObject* o : tree)
        if (auto owned = scene->release(*o)) doomed.push_back(std::move(owned));
    doomed.clear();
    scene->compactIfSparse();
}

void Engine::destroyAllIn(Scene& scene) {
    // Hooks may make new objects in the scene that is going (a death effect); they go too, and
    // after a few rounds without their hooks, so a hook that always spawns cannot loop forever.
    constexpr int kHookRounds = 4;
    scene.closing();
    // Rounds 0 to 3 run the hooks; from round 4 on objects go without them.
    for (int round = 0; scene.liveCount() != 0; ++round) {
        const size_t before = scene.liveCount();
        for (GameObject* root : scene.rootObjects())
            destroyNow(*root, round < kHookRounds);
        scene.compact();
        // Stops when a round without hooks has not lowered the count, as another one would do no
        // better.
        if (round >= kHookRounds && scene.liveCount() >= before) break;
    }
}

void Engine::compactBehaviours() {
    m_behavioursDirty = false;
    for (int h = 0; h < 3; ++h) {
        std::vector<Component*>& list = m_hooked[h];
        std::vector<uint8_t>& runs = m_hookRuns[h];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            // Live entries slide down in their old order: A, null, B becomes A, B, and B's index
            // goes from 2 to 1. Without the new index, unregistering B would later blank the wrong
            // entry.
            list[w] = list[r];
            runs[w] = runs[r];
            list[w]->m_hookIndex[h] = static_cast<int32_t>(w);
            ++w;
        }
        list.resize(w);
        runs.resize(w);
    }
}

// ---------------------------------------------------------------- scenes

void Engine::makeLive(Scene& s) {
    s.m_live = true;
    // Everything registers first (in creation order), then every root tree wakes.
    s.compact();
    // Registering calls no awake or start, so the object list cannot be changed by those hooks
    // during this walk.
    for (auto& o : s.m_objects)
        for (auto& c : o->m_components) registerBehaviour(*c);
    for (GameObject* root : s.rootObjects())
        if (root->activeInHierarchy()) activateTree(*root);
}

void Engine::switchScene(const std::string& name) {
    auto it = m_scenes.m_sources.find(name);
    if (it == m_scenes.m_sources.end()) {
        log::error("Scene '{}' is not known; staying in '{}'", name, m_active->name());
        return;
    }
    // The new scene is filled beside the old one, which is not touched until loading has
    // succeeded. It is not live yet, so components attached to it get no hooks.
    auto next = std::make_unique<Scene>(name, m_scenes.buildIndexOf(name));
    bool ok = false;
    try {
        ok = it->second(*next);
    } catch (const std::exception& e) {
        log::error("Scene '{}' failed to load: {}", name, e.what());
    }
    if (!ok) {
        log::error("Scene '{}' could not be loaded; staying in '{}'", name, m_active->name());
        return; // `next` is deleted without hooks: it never went live
    }
    // The old scene goes: every object's onDisable/onDestroy, then its services.
    destroyAllIn(*m_active);
    // Waiting destroys whose targets went with the old scene are dropped; those for objects that
    // still exist, such as persistent ones, stay queued.
    std::erase_if(m_destroys, [](const PendingDestroy& d) { return Object::resolve(d.target) == nullptr; });
    m_active = std::move(next);
    ++m_sceneLoads;
    if (m_behavioursDirty) compactBehaviours();
    // The new scene is already the active one when its objects wake, so an awake that instantiates
    // without a parent puts the copy there. The loaded callback follows, before the queued starts
    // have run.
    makeLive(*m_active);
    if (m_scenes.m_loaded) m_scenes.m_loaded(*this);
}

bool Engine::loadSceneNow(const std::string& name) {
    if (m_phase != FramePhase::Idle) {
        // Mid-frame the old scene's objects may be running right now (an update, a contact).
        log::error("Scene '{}' cannot be loaded at once inside a frame; load it through the scene manager",
                   name);
        return false;
    }
    if (!m_scenes.hasScene(name)) {
        log::error("Scene '{}' is not known", name);
        return false;
    }
    // switchScene reports failure only to the log, so success is read from the changed pointer.
    // The new scene is made while the old one still exists, so their addresses differ.
    const Scene* old = m_active.get();
    switchScene(name);
    return m_active.get() != old;
}

void Engine::moveToScene(GameObject& go, Scene& target) {
    std::vector<GameObject*> tree;
    go.transform().visit([&](Transform& t) {
        tree.push_back(&t.gameObject());
        return true;
    });
    Scene* from = go.scene();
    if (from == &target) return;
    for (GameObject* o : tree) {
        // Ownership passes from one scene to the other object by object; the objects stay at the
        // same address, so handles and pointers to them hold.
        auto owned = from ? from->release(*o) : nullptr;
        if (owned) target.adopt(std::move(owned));
        o->m_scene = &target;
    }
    // Told only after the whole tree has moved, so a component that looks at its parent or
    // children finds them in the new scene.
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->m_components.size(); ++i) o->m_components[i]->onSceneChanged();
}

void Engine::dontDestroyOnLoad(GameObject& go) {
    if (go.transform().parent()) {
        log::warn("DontDestroyOnLoad only works for root objects ('{}' has a parent)", go.name());
        return;
    }
    moveToScene(go, *m_persistent);
}

// ---------------------------------------------------------------- instantiate and find

namespace {
GameObject& copyTree(Scene& target, const GameObject& orig, Transform* parent,
                     std::unordered_map<uint64_t, Object*>& map, std::vector<Component*>& made) {
    // The parent is made before its children, and each original's handle is noted with its copy.
    // References wait for a later pass, because one may name an object further on that has no copy
    // yet.
    GameObject& n = target.createObject(orig.name(), parent);
    n.setTag(orig.tag());
    n.setLayer(orig.layer());
    n.setActive(orig.activeSelf());
    Transform& t = n.transform();
    const Transform& ot = orig.transform();
    t.setLocalPosition(ot.localPosition());
    t.setLocalRotation(ot.localRotation());
    t.setLocalScale(ot.localScale());
    map[handleKey(orig.handle())] = &n;
    map[handleKey(ot.handle())] = &t;
    for (auto& c : orig.components()) {
        // The Transform comes with the new object; every other component is copied, layout-only
        // ones (no frame hooks) included.
        if (c.get() == &ot || c->isBeingDestroyed()) continue;
        auto copy = c->clone();
        map[handleKey(c->handle())] = copy.get();
        made.push_back(copy.get());
        n.addComponent(std::move(copy));
    }
    for (Transform* ch : ot.children()) copyTree(target, ch->gameObject(), &t, map, made);
    return n;
}
} // namespace

GameObject& Engine::copyInto(Scene& scene, const GameObject& original, Transform* parent,
                             const Vec3* position, float rotation) {
    std::unordered_map<uint64_t, Object*> map;
    std::vector<Component*> made;
    // Held up while the tree is built, so that attaching components to a live scene does not wake
    // them with references to the originals.
    ++m_deferHooks;
    GameObject& copy = copyTree(scene, original, parent, map, made);
    // Without a position, the copy keeps the original's local position, rotation and scale under
    // its new parent.
    if (position) {
        copy.transform().setPosition(*position);
        copy.transform().setRotation(rotation);
    }
    RemapFields remap(map);
    // Each copied component lists its fields to the remapper, so a reference that reflect does not
    // list goes on naming the original.
    for (Component* c : made) c->reflect(remap);
    --m_deferHooks;
    Transform* p = copy.transform().parent();
    // The active state is worked out from the new parent before waking: a copy placed under an
    // inactive parent stays asleep until that parent is activated.
    copy.refreshActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
    if (scene.isLive() && copy.activeInHierarchy()) activateTree(copy);
    return copy;
}

GameObject& Engine::instantiateInto(Scene& scene, const GameObject& original, Transform* parent) {
    return copyInto(scene, original, parent, nullptr, 0);
}

Scene& Engine::sceneFor(Transform* parent) const {
    // A copy goes into its parent's scene, so a child of a persistent object is persistent too;
    // without a parent it goes into the active scene.
    return parent && parent->gameObject().scene() ? *parent->gameObject().scene() : *m_active;
}

GameObject& Engine::instantiate(const GameObject& original, Transform* parent) {
    return copyInto(sceneFor(parent), original, parent, nullptr, 0);
}

GameObject& Engine::instantiate(const GameObject& original, Vec3 position, float rotation, Transform* parent) {
    return copyInto(sceneFor(parent), original, parent, &position, rotation);
}

const std::vector<GameObject*>& Engine::taggedObjects(std::string_view tag) const {
    auto it = m_tagLists.find(tag);
    if (it == m_tagLists.end()) it = m_tagLists.emplace(std::string(tag), TagList{}).first;
    TagList& list = it->second;
    const uint64_t now = GameObject::listsVersion() + 1; // never 0, the version of a new list
    // The scan over the live objects is repeated only when the version has moved on. A later call
    // may then refill this same list, so a caller that makes or destroys objects while walking it
    // should copy it first.
    if (list.version != now) {
        list.version = now;
        list.objects.clear();
        forEachLiveObject([&](GameObject& go) {
            if (go.compareTag(tag)) list.objects.push_back(&go);
        });
    }
    return list.objects;
}

GameObject* Engine::findWithTag(const std::string& tag) const {
    // The cached list holds inactive objects and ones marked for destruction as well, so both are
    // filtered out at each search.
    for (GameObject* go : taggedObjects(tag))
        if (go->activeInHierarchy() && !go->isDestroyRequested()) return go;
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (GameObject* go : taggedObjects(tag))
        if (go->activeInHierarchy() && !go->isDestroyRequested()) out.push_back(go);
    return out;
}

GameObject* Engine::find(const std::string& name) const {
    GameObject* found = nullptr;
    forEachLiveObject([&](GameObject& go) {
        // Keeps the first match, but the walk still visits the remaining objects, so each search
        // by name costs a full pass; the tag searches use a cached list.
        if (!found && go.activeInHierarchy() && go.name() == name) found = &go;
    });
    return found;
}

} // namespace engine
