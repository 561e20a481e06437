/*
 * Runs the handlers bound to an event in content, then the listeners added by code. Each binding
 * is resolved by name at every call: the target object, its component, then a handler found by
 * passing a visitor through the component's reflect. A lookup that fails logs a warning and skips
 * just that binding.
 */
#include "engine/core/Event.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {
namespace {
// Picks one handler out of a component's reflect.
class HandlerFinder final : public Fields {
public:
    HandlerFinder(const std::string& name, Handler& out) : m_name(name), m_out(out) {}
    void field(std::string_view, void*, const FieldType&) override {}
    void handler(const Handler& h) override {
        // The first handler declared under a name wins; later duplicates are ignored.
        if (!m_found && h.name == m_name) {
            m_out = h;
            m_found = true;
        }
    }
    bool found() const { return m_found; }

private:
    const std::string& m_name;
    Handler& m_out;
    bool m_found = false;
};
} // namespace

// The result points into `storage`, so it is valid only as long as the caller keeps that alive.
const Handler* Event::findHandler(Component& c, const std::string& name, Handler& storage) {
    HandlerFinder finder(name, storage);
    c.reflect(finder);
    return finder.found() ? &storage : nullptr;
}

bool Event::call(const EventBinding& b) {
    GameObject* go = b.target.get();
    if (!go) {
        log::warn("Event call {}.{}: the target object is gone", b.component, b.handler);
        return false;
    }
    Component* comp = nullptr;
    // With two components of the same type, only the first one not being destroyed is called.
    for (auto& c : go->components())
        if (!c->isBeingDestroyed() && b.component == c->typeName()) {
            comp = c.get();
            break;
        }
    if (!comp) {
        log::warn("Event call {}.{}: '{}' has no {}", b.component, b.handler, go->name(), b.component);
        return false;
    }
    Handler h;
    if (!findHandler(*comp, b.handler, h)) {
        log::warn("Event call {}.{}: {} declares no handler '{}'", b.component, b.handler, b.component, b.handler);
        return false;
    }
    if (h.arg != b.kind) {
        log::warn("Event call {}.{}: the binding's argument kind does not match the handler", b.component, b.handler);
        return false;
    }
    h.invoke(*comp, b.arg);
    return true;
}

void Event::invoke() {
    // Copies: a handler may change this event (or destroy its owner) while it runs.
    const std::vector<EventBinding> bs = bindings;
    std::vector<std::function<void()>> ls;
    ls.reserve(m_listeners.size());
    for (auto& l : m_listeners) ls.push_back(l.f);
    for (auto& b : bs) call(b);
    for (auto& f : ls) f();
}

Event::ListenerId Event::addListener(std::function<void()> f) {
    // Removal does not give an id back: after adding 1 and 2 and removing 2, the next is 3.
    const ListenerId id = m_nextId++;
    m_listeners.push_back({id, std::move(f)});
    return id;
}

void Event::removeListener(ListenerId id) {
    // An unknown or already removed id matches nothing and is ignored.
    std::erase_if(m_listeners, [&](const Listener& l) { return l.id == id; });
}

void Event::removeAllListeners() { m_listeners.clear(); }

} // namespace engine
