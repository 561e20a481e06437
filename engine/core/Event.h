#pragma once
// A UI event (a button's click, a slider's change, a drag notification): the handlers bound to it
// in content, plus listeners added by code.
//
// In content an event is an array of bindings; each names a target object, a component type and
// one of that component's public handlers (declared with Fields::handler in its reflect), and
// optionally an int, float or string argument:
//
//     "onClick": [{"target": "@/Menu", "call": "StartManager.one_player"},
//                 {"target": "@Panel/Shop", "call": "ShopManager.ClickBtnShop", "arg": 2}]
//
// The loader checks the component type, the handler and the argument kind.
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// One content binding: call `component.handler(arg)` on `target`.
struct EventBinding {
    Ref<GameObject> target;
    std::string component; ///< component type name, as registered ("StartManager")
    std::string handler;   ///< handler name, as declared in the component's reflect
    HandlerArg kind = HandlerArg::None; ///< the argument kind the handler takes
    HandlerCall arg;                    ///< the fixed argument (the member matching `kind`)
};

class Event {
public:
    using ListenerId = int;

    Event() = default;
    /// A copy (instantiate) takes the content bindings only: code listeners belong to the
    /// original's code and often capture it.
    Event(const Event& o) : bindings(o.bindings) {}
    Event& operator=(const Event& o) {
        bindings = o.bindings;
        m_listeners.clear();
        return *this;
    }
    Event(Event&&) = default;
    Event& operator=(Event&&) = default;

    /// Calls every binding in order, then every code listener in the order they were added.
    /// A binding whose target is gone, or lacks the component or handler, is skipped with a log
    /// line. Listeners added or removed during the call take effect from the next call.
    void invoke();

    /// Adds a code listener; the id removes it again.
    ListenerId addListener(std::function<void()> f);
    void removeListener(ListenerId id);
    /// Removes the code listeners only; content bindings stay.
    void removeAllListeners();
    size_t listenerCount() const { return m_listeners.size(); }

    /// Calls one binding now. Returns false (after logging why) when it could not be called.
    static bool call(const EventBinding& b);
    /// The handler `name` declared by `c`'s reflect, or nullptr.
    static const Handler* findHandler(Component& c, const std::string& name, Handler& storage);

    std::vector<EventBinding> bindings;

private:
    struct Listener {
        ListenerId id;
        std::function<void()> f;
    };
    std::vector<Listener> m_listeners;
    ListenerId m_nextId = 1;
};

template <> struct FieldTraits<Event> {
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f{FieldKind::Event, "event"};
            f.visitNested = [](void* p, std::string_view name, Fields& fs) {
                auto& e = *static_cast<Event*>(p);
                const FieldType& ref = FieldTraits<Ref<GameObject>>::type();
                for (size_t i = 0; i < e.bindings.size(); ++i)
                    fs.nestedRef(std::string(name) + "[" + std::to_string(i) + "].target", &e.bindings[i].target, ref);
            };
            return f;
        }();
        return t;
    }
};

} // namespace engine
