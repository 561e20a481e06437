/*
 * Turns state changes on a component into calls on the current engine and scheduler. Enabling and
 * hook sleep set the component's own flags first, so the new state is in place when the engine is
 * told. Routines go to the scheduler with the component as owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// Only the enabled flag is carried over here; the other fields take their defaults, so a copy has
// no object and is unregistered.
Component::Component(const Component& o) : Object(o), m_enabled(o.m_enabled) {}

Component::~Component() {
    // Only a component that hears contacts can be one a touching pair remembers.
    if (m_contactMask != 0) detail::receiversChanged();
}

Transform& Component::transform() const { return m_go->transform(); }

void Component::setEnabled(bool e) {
    if (m_enabled == e) return;
    m_enabled = e;
    // Without an object or engine, only the flag changes.
    if (!m_go || !Engine::exists()) return;
    if (m_registered) Engine::current().hookRunChanged(*this);
    if (e) Engine::current().enableComponent(*this);
    else Engine::current().disableComponent(*this);
}

void Component::sleepHook(FrameHook h) {
    if (m_hooksAsleep & h) return;
    m_hooksAsleep |= h;
    if (m_registered && Engine::exists()) Engine::current().hookRunChanged(*this);
}

void Component::wakeHook(FrameHook h) {
    if (!(m_hooksAsleep & h)) return;
    // Clears just this bit: with update and late update asleep, 6 & ~2 leaves 4.
    m_hooksAsleep &= static_cast<uint8_t>(~h);
    if (m_registered && Engine::exists()) Engine::current().hookRunChanged(*this);
}

bool Component::isActiveAndEnabled() const { return m_enabled && m_go && m_go->activeInHierarchy(); }

RoutineHandle Component::startRoutine(Routine r) {
    if (!m_go || !m_go->activeInHierarchy() || !m_go->scene() || !m_go->scene()->isLive()) {
        log::warn("Coroutine couldn't be started because the game object '{}' is inactive!",
                  m_go ? m_go->name() : std::string("<none>"));
        return {};
    }
    return Scheduler::current().start(std::move(r), *this);
}

void Component::stopRoutine(RoutineHandle h) { Scheduler::current().stop(h); }

void Component::stopAllRoutines() { Scheduler::current().stopAllOf(*this); }

namespace detail {
int32_t newComponentTypeNumber() {
    static int32_t last = 0;
    // Increments first, so 0 stays free for undeclared classes.
    return ++last;
}
bool isBeingDestroyed(const Component* c) { return c->isBeingDestroyed(); }
} // namespace detail

} // namespace engine
