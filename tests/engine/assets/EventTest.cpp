/*
 * Exercises Event, which on invoke first calls its bindings (a target object, a component name, a
 * handler name and an argument) and then the listeners added in code. Counter exposes handlers
 * through reflect and records what reaches it, so the tests read its fields to see which bindings
 * got through. Clicker holds an Event as a reflected field, which lets the last test follow that
 * event through instantiate.
 */
#include "engine/core/Event.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
class Counter final : public Component {
    ENGINE_COMPONENT(Counter)
public:
    int clicks = 0;
    int lastInt = 0;
    std::string lastText;
    void click() { ++clicks; }
    void pick(int i) { lastInt = i; }
    void say(std::string s) { lastText = std::move(s); }
    // Bindings find a handler by the string given here, and the method's parameter decides the
    // argument kind it accepts: "pick" takes an int, so a binding of kind None does not reach it.
    void reflect(Fields& f) override {
        f.handler("click", &Counter::click);
        f.handler("pick", &Counter::pick);
        f.handler("say", &Counter::say);
    }
};

class Clicker final : public Component {
    ENGINE_COMPONENT(Clicker)
public:
    Event onClick;
    void reflect(Fields& f) override { f("onClick", onClick); }
};

EventBinding bind(GameObject& target, std::string handler, HandlerArg kind = HandlerArg::None,
                  HandlerCall arg = {}) {
    return EventBinding{Ref<GameObject>(target), "Counter", std::move(handler), kind, std::move(arg)};
}
} // namespace

TEST(Event, CallsBindingsThenListenersWithTheirArguments) {
    Engine engine;
    GameObject& go = engine.activeScene().createObject("Menu");
    auto& counter = go.addComponent<Counter>();
    Event e;
    std::vector<std::string> order;
    e.bindings.push_back(bind(go, "click"));
    e.bindings.push_back(bind(go, "pick", HandlerArg::Int, HandlerCall{7, 0, ""}));
    e.bindings.push_back(bind(go, "say", HandlerArg::String, HandlerCall{0, 0, "hi"}));
    // The listener looks at clicks at the moment it runs, so it records "after bindings" only if
    // the click binding has already been called.
    e.addListener([&] { order.push_back(counter.clicks == 1 ? "after bindings" : "before"); });
    e.invoke();
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(counter.lastInt, 7);
    EXPECT_EQ(counter.lastText, "hi");
    EXPECT_EQ(order, std::vector<std::string>{"after bindings"});
}

TEST(Event, SkipsBrokenBindingsAndKeepsGoing) {
    Engine engine;
    GameObject& go = engine.activeScene().createObject("Menu");
    auto& counter = go.addComponent<Counter>();
    GameObject& gone = engine.activeScene().createObject("Gone");
    Event e;
    e.bindings.push_back(bind(gone, "click"));
    e.bindings.push_back(bind(go, "nothing"));
    e.bindings.push_back(bind(go, "pick")); // wrong argument kind
    // The one good binding stands last, so a click count of 1 shows that the three before it were
    // passed over without ending the walk.
    e.bindings.push_back(bind(go, "click"));
    // Destroyed only after its binding was made, so at invoke the first binding refers to an
    // object that no longer exists.
    engine.destroyNow(gone);
    e.invoke();
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(counter.lastInt, 0);
}

TEST(Event, ListenerRemovedDuringInvokeStillRunsThisTimeOnly) {
    Event e;
    int a = 0, b = 0;
    // Declared before the first listener because that lambda captures it by reference; it gets its
    // real value below, before the first invoke.
    Event::ListenerId idB = 0;
    e.addListener([&] {
        ++a;
        e.removeListener(idB);
    });
    idB = e.addListener([&] { ++b; });
    e.invoke();
    e.invoke();
    // First invoke: a becomes 1 and removes B, yet b still becomes 1. Second invoke: a becomes 2,
    // removing the same id again does no harm, and b stays 1.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST(Event, InstantiatedCopyTargetsItsOwnObjectsAndDropsCodeListeners) {
    Engine engine;
    GameObject& root = engine.activeScene().createObject("Popup");
    GameObject& button = engine.activeScene().createObject("Button", &root.transform());
    auto& counter = root.addComponent<Counter>();
    auto& clicker = button.addComponent<Clicker>();
    // The target is the button's own parent, inside the tree being copied, so the copy's binding
    // has to be redirected to the new root instead of still pointing at this one.
    clicker.onClick.bindings.push_back(bind(root, "click"));
    int listened = 0;
    clicker.onClick.addListener([&] { ++listened; });

    GameObject& copy = engine.instantiate(root);
    auto* copyClicker = copy.transform().find("Button")->gameObject().getComponent<Clicker>();
    ASSERT_NE(copyClicker, nullptr);
    EXPECT_EQ(copyClicker->onClick.bindings[0].target.get(), &copy);
    EXPECT_EQ(copyClicker->onClick.listenerCount(), 0u);
    copyClicker->onClick.invoke();
    EXPECT_EQ(copy.getComponent<Counter>()->clicks, 1);
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_EQ(listened, 0);
}
