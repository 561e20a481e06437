#include "Probe.h"

#include <gtest/gtest.h>

using namespace engine;
using test::Probe;
using test::probeLog;

namespace {
// A small class tree with an interface beside it, and a class that does not declare itself.
struct Hurtable {
    virtual ~Hurtable() = default;
    virtual int armour() const = 0;
};
struct Part : Component {
    ENGINE_COMPONENT(Part)
};
struct Limb : Part, Hurtable {
    ENGINE_COMPONENT(Limb)
public:
    int armour() const override { return 2; }
};
struct Head final : Limb {
    ENGINE_COMPONENT(Head)
};
struct Undeclared : Limb {}; // takes Limb's declaration; still a Limb, never a Head
struct Other : Component {
    ENGINE_COMPONENT(Other)
};

// Frame hooks: only some classes have an update, one without the declaration adds its own.
struct Quiet : Component {
    ENGINE_COMPONENT(Quiet)
};
struct Ticks : Component {
    ENGINE_COMPONENT(Ticks)
public:
    std::string id;
    void fixedUpdate() override { probeLog().push_back(id + ".fixed"); }
    void update() override { probeLog().push_back(id + ".update"); }
};
struct LateOnly : Quiet {
    void lateUpdate() override { probeLog().push_back("late"); }
};
} // namespace

// Looking up by a type gives the same answers as asking the language each time, for every class
// relation, asked in any order (the answers are remembered per class).
TEST(ComponentLookup, FindsByClassBaseAndInterface) {
    Engine engine;
    GameObject& go = engine.activeScene().createObject("Fighter");
    Component& other = go.addComponent<Other>();
    Component& limb = go.addComponent<Limb>();
    Component& head = go.addComponent<Head>();
    Component& undeclared = go.addComponent<Undeclared>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(go.getComponent<Part>(), &limb);
        EXPECT_EQ(go.getComponent<Head>(), &head);
        EXPECT_EQ(go.getComponent<Undeclared>(), &undeclared);
        EXPECT_EQ(go.getComponent<Other>(), &other);
        EXPECT_EQ(go.getComponent<Hurtable>(), dynamic_cast<Hurtable*>(&limb));
        EXPECT_EQ(go.getComponents<Limb>(),
                  (std::vector<Limb*>{static_cast<Limb*>(&limb), static_cast<Limb*>(&head),
                                      static_cast<Limb*>(&undeclared)}));
        EXPECT_EQ(go.getComponents<Head>().size(), 1u);
        EXPECT_EQ(go.getComponents<Hurtable>().size(), 3u);
        EXPECT_EQ(go.getComponents<Component>().size(), 5u); // the Transform too
        EXPECT_EQ(engine.findObjectsOfType<Part>().size(), 3u);
    }
    GameObject& bare = engine.activeScene().createObject("Bare");
    EXPECT_EQ(bare.getComponent<Head>(), nullptr);
    EXPECT_EQ(bare.getComponent<Hurtable>(), nullptr);
    EXPECT_NE(bare.getComponent<Transform>(), nullptr);
}

// Each hook runs for the components that have it, in the order they came, a component that
// comes or goes in the middle of a frame included.
TEST(ComponentLookup, FrameHooksRunInOrderForThoseThatHaveThem) {
    probeLog().clear();
    Engine engine;
    Scene& s = engine.activeScene();
    s.createObject("Q").addComponent<Quiet>();
    auto& a = s.createObject("A").addComponent<Ticks>();
    a.id = "a";
    s.createObject("L").addComponent<LateOnly>();
    auto& p = s.createObject("P").addComponent<Probe>("p");
    auto& b = s.createObject("B").addComponent<Ticks>();
    b.id = "b";
    Time::fixedDeltaTime = 1.f / 60.f;
    engine.frame();
    probeLog().clear();
    p.onUpdate = [&](Probe&) { destroy(b.gameObject()); };
    engine.frame();
    std::vector<std::string> got = probeLog();
    std::erase_if(got, [](const std::string& e) { return e.ends_with(".fixed"); });
    EXPECT_EQ(got, (std::vector<std::string>{"a.update", "p.update", "b.update", "late", "p.lateUpdate"}))
        << "b goes at the end of the frame, so it still runs in it";
    probeLog().clear();
    p.onUpdate = nullptr;
    auto& c = s.createObject("C").addComponent<Ticks>();
    c.id = "c";
    engine.frame();
    got = probeLog();
    std::erase_if(got, [](const std::string& e) { return e.ends_with(".fixed"); });
    EXPECT_EQ(got, (std::vector<std::string>{"a.update", "p.update", "c.update", "late", "p.lateUpdate"}));
}
