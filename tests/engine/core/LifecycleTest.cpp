/*
 * Runs a real engine through scene loads, frames and object changes, and checks which component
 * hooks fire and in what order. In most tests Probe components append "id.hook" entries to one
 * shared log; the test runs a frame, takes the log and compares it with an expected list. Taking
 * also empties the log, so a comparison covers just what happened since the last take. Scenes are
 * registered as callbacks that fill a Scene and return whether that worked. A load asked for
 * through scenes() needs a frame before it shows, while loadSceneNow switches before it returns.
 * The last tests read transforms directly and need no frame.
 */
#include "Probe.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;
using test::Probe;
using test::probeLog;

namespace {
// Each test gets a fresh Engine, but the probe log is shared by all of them, so SetUp clears
// whatever earlier tests left in it.
struct Lifecycle : ::testing::Test {
    Engine engine;
    void SetUp() override { probeLog().clear(); }
    std::vector<std::string> take() {
        // auto drops the reference that probeLog returns, so l is a copy and keeps its entries
        // when the log is cleared.
        auto l = probeLog();
        probeLog().clear();
        return l;
    }
};
using V = std::vector<std::string>;
} // namespace

TEST_F(Lifecycle, SceneLoadWakesEverythingBeforeAnyStartAndStartsBeforeUpdate) {
    engine.scenes().registerScene("S", [](Scene& s) {
        auto& a = s.createObject("A");
        a.addComponent<Probe>("a");
        auto& b = s.createObject("B", &a.transform());
        b.addComponent<Probe>("b");
        auto& c = s.createObject("C");
        // Inactive while the scene goes live, so no hook of c may appear in the first frame's
        // list.
        c.setActive(false);
        c.addComponent<Probe>("c");
        return true;
    });
    engine.scenes().load("S");
    EXPECT_TRUE(take().empty()) << "the switch waits for the next frame";
    engine.frame();
    // Awake and onEnable come as a pair for each object, parent before child; start, update and
    // lateUpdate are then each a full pass over both.
    EXPECT_EQ(take(), (V{"a.awake", "a.onEnable", "b.awake", "b.onEnable", "a.start", "b.start", "a.update",
                         "b.update", "a.lateUpdate", "b.lateUpdate"}));
    // The inactive object wakes only when activated.
    engine.find("A"); // keep find exercised
    GameObject* c = nullptr;
    // Goes through the scene's own object list, which holds inactive objects too.
    for (auto& o : engine.activeScene().objects())
        if (o->name() == "C") c = o.get();
    ASSERT_TRUE(c);
    c->setActive(true);
    // Waking happens inside setActive, with no frame run; start has to wait for the next frame.
    EXPECT_EQ(take(), (V{"c.awake", "c.onEnable"}));
    engine.frame();
    // Only the first entry matters: c starts before even the older objects get their update.
    EXPECT_EQ(take()[0], "c.start");
}

TEST_F(Lifecycle, InstantiatedDuringUpdateWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    auto& tpl = engine.activeScene().createObject("Tpl");
    // The template stays inactive, so "copy" entries come from the instance and not from Tpl,
    // whose probe has the same id.
    tpl.setActive(false);
    tpl.addComponent<Probe>("copy");
    auto& spawner = engine.activeScene().createObject("Spawner");
    auto& p = spawner.addComponent<Probe>("s");
    int frame = 0;
    p.onUpdate = [&](Probe&) {
        // The count is 1 in the stepped frame below and 2 in the one after it, so exactly one copy
        // is made.
        if (++frame == 2) {
            probeLog().push_back("instantiate");
            GameObject& g = engine.instantiate(tpl);
            g.setActive(true);
        }
    };
    engine.stepFrames(1);
    take();
    engine.frame(); // frame 2: instantiate inside update
    // The copy wakes in the middle of the update pass but gets no lateUpdate in this frame,
    // although that pass is still to come: it has not started yet.
    EXPECT_EQ(take(), (V{"s.update", "instantiate", "copy.awake", "copy.onEnable", "s.lateUpdate"}));
    engine.frame();
    EXPECT_EQ(take(), (V{"copy.start", "s.update", "copy.update", "s.lateUpdate", "copy.lateUpdate"}));
}

TEST_F(Lifecycle, DisableEnableDeactivateAndDestroyHooks) {
    auto& go = engine.activeScene().createObject("G");
    auto& p = go.addComponent<Probe>("g");
    engine.frame();
    take();
    p.setEnabled(false);
    p.setEnabled(true);
    go.setActive(false);
    go.setActive(true);
    // Switching the component and switching its object give the same pair of hooks; neither
    // repeats awake or start.
    EXPECT_EQ(take(), (V{"g.onDisable", "g.onEnable", "g.onDisable", "g.onEnable"}));
    engine.destroy(go);
    engine.destroy(go); // twice is harmless
    Ref<GameObject> ref(go);
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    engine.frame();
    auto l = take();
    ASSERT_GE(l.size(), 2u);
    // Only the tail is compared, because the object can still log its frame hooks before it goes.
    // Disabling has to come before destroying.
    EXPECT_EQ((V{l.end() - 2, l.end()}), (V{"g.onDisable", "g.onDestroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DelayedDestroyCountsGameSeconds) {
    auto& go = engine.activeScene().createObject("G");
    Ref<GameObject> ref(go);
    Time::timeScale = 0.5f;
    engine.destroy(go, 1.0f);
    engine.stepRealSeconds(1.9); // 0.95 game seconds
    EXPECT_TRUE(ref);
    // Now 2.1 real seconds have passed, which at half speed is 1.05 game seconds and beyond the
    // delay of 1. Counted in real time, the object would already have gone in the step before.
    engine.stepRealSeconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, RefsReadNullAfterDestroyAndAfterTheirSceneUnloads) {
    engine.scenes().registerScene("One", [](Scene& s) {
        s.createObject("Stay").addComponent<Probe>("stay");
        s.createObject("Go").addComponent<Probe>("go");
        return true;
    });
    engine.scenes().registerScene("Two", [](Scene& s) {
        s.createObject("Other");
        return true;
    });
    ASSERT_TRUE(engine.loadSceneNow("One"));
    // loadSceneNow has made the objects findable without a frame in between.
    Ref<GameObject> stay(engine.find("Stay"));
    Ref<Probe> goProbe(engine.find("Go")->getComponent<Probe>());
    engine.dontDestroyOnLoad(*stay);
    engine.scenes().load("Two");
    EXPECT_TRUE(goProbe) << "the switch happens at the start of the next frame";
    take();
    engine.frame();
    EXPECT_FALSE(goProbe);
    EXPECT_TRUE(stay);
    EXPECT_EQ(engine.scenes().activeName(), "Two");
    auto l = take();
    // Unloading comes first in the frame: go's last two hooks are logged before anything from
    // stay, which lives on.
    EXPECT_EQ(l[0], "go.onDisable");
    EXPECT_EQ(l[1], "go.onDestroy");
    EXPECT_EQ(std::count(l.begin(), l.end(), "stay.onDestroy"), 0);
}

namespace {
/// Leaves something behind when it goes, as a death effect would.
class SpawnOnDestroy : public Component {
    ENGINE_COMPONENT(SpawnOnDestroy)
public:
    // In the test below this runs while the old scene unloads, so an object is added in the middle
    // of the teardown. Its Probe records what becomes of it.
    void onDestroy() override {
        GameObject& left = Engine::current().activeScene().createObject("Leftover");
        left.addComponent<Probe>("leftover");
    }
};
} // namespace

TEST_F(Lifecycle, ObjectsMadeWhileTheOldSceneUnloadsGoWithIt) {
    engine.scenes().registerScene("One", [](Scene& s) {
        s.createObject("Dying").addComponent<SpawnOnDestroy>();
        return true;
    });
    engine.scenes().registerScene("Two", [](Scene& s) {
        s.createObject("Other");
        return true;
    });
    ASSERT_TRUE(engine.loadSceneNow("One"));
    engine.frame();
    take();
    engine.scenes().load("Two");
    engine.stepFrames(2); // the leftover must not be updated after its scene is gone
    auto l = take();
    EXPECT_EQ(std::count(l.begin(), l.end(), "leftover.update"), 0);
    // The two counts are compared with each other, not with a fixed number: a leftover that never
    // woke (0 and 0) is as good as one that woke and was destroyed (1 and 1). One that woke
    // without being destroyed fails.
    EXPECT_EQ(std::count(l.begin(), l.end(), "leftover.onDestroy"),
              std::count(l.begin(), l.end(), "leftover.awake"));
    EXPECT_EQ(engine.find("Leftover"), nullptr);
}

TEST_F(Lifecycle, LoadingAtOnceFromInsideAFrameIsRefusedAndTheCallerLivesOn) {
    engine.scenes().registerScene("One", [](Scene& s) {
        s.createObject("Caller").addComponent<Probe>("caller");
        return true;
    });
    engine.scenes().registerScene("Two", [](Scene& s) {
        s.createObject("Other");
        return true;
    });
    ASSERT_TRUE(engine.loadSceneNow("One"));
    // Starts as true, so a false after the frame shows both that the callback ran and that the
    // load was refused.
    bool loaded = true;
    engine.find("Caller")->getComponent<Probe>()->onUpdate = [&](Probe&) {
        loaded = Engine::current().loadSceneNow("Two");
    };
    // Has to exist before the frame runs, or the message about the refusal would be missed.
    log::LogCapture cap;
    engine.frame();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(engine.scenes().activeName(), "One");
    EXPECT_TRUE(cap.contains("inside a frame"));
}

TEST_F(Lifecycle, UnknownSceneNameOrIndexLogsAndStays) {
    log::LogCapture cap;
    // With one entry in the list, 0 is the only index in range, so 7 must fail.
    engine.scenes().setBuildList({"Menu"});
    engine.scenes().load("Nope");
    engine.scenes().load(7);
    engine.frame();
    EXPECT_EQ(engine.scenes().activeName(), "Untitled");
    EXPECT_TRUE(cap.contains("Nope"));
    EXPECT_TRUE(cap.contains("build index 7"));
}

TEST_F(Lifecycle, FailingSceneSourceKeepsTheCurrentScene) {
    engine.scenes().registerScene("Broken", [](Scene& s) {
        // Adds an object before failing, so there is a half-filled scene to throw away; its probe
        // must never wake.
        s.createObject("half").addComponent<Probe>("half");
        return false;
    });
    auto& keep = engine.activeScene().createObject("Keep");
    Ref<GameObject> ref(keep);
    engine.scenes().load("Broken");
    take();
    engine.frame();
    EXPECT_TRUE(ref);
    EXPECT_EQ(engine.scenes().activeName(), "Untitled");
    auto l = take();
    EXPECT_EQ(std::count(l.begin(), l.end(), "half.awake"), 0);
}

TEST_F(Lifecycle, BuildIndexAndReload) {
    int loads = 0;
    engine.scenes().registerScene("Menu", [&](Scene& s) {
        ++loads;
        s.createObject("M");
        return true;
    });
    engine.scenes().setBuildList({"Menu"});
    engine.scenes().load(0);
    engine.frame();
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 0);
    engine.scenes().reload();
    engine.frame();
    // Reloading runs the scene's callback a second time instead of reusing the objects it made
    // before.
    EXPECT_EQ(loads, 2);
}

namespace {
// One field for each case the copy test needs: an object, a transform and a component inside the
// copied tree, an object outside it, and a list that mixes both kinds.
class Holder : public Component {
    ENGINE_COMPONENT(Holder)
public:
    Ref<GameObject> inside;
    Ref<Transform> insideTransform;
    Ref<Probe> insideProbe;
    Ref<GameObject> outside;
    std::vector<Ref<GameObject>> list;
    void reflect(Fields& f) override {
        f("inside", inside);
        f("insideTransform", insideTransform);
        f("insideProbe", insideProbe);
        f("outside", outside);
        f("list", list);
    }
};
} // namespace

TEST_F(Lifecycle, InstantiateRemapsInternalReferencesAndKeepsExternalOnes) {
    Scene& s = engine.activeScene();
    auto& external = s.createObject("External");
    auto& root = s.createObject("Root");
    auto& child = s.createObject("Child (1)", &root.transform());
    auto& probe = child.addComponent<Probe>("c");
    child.transform().setLocalPosition({1, 2, 0});
    auto& h = root.addComponent<Holder>();
    h.inside = &child;
    h.insideTransform = &child.transform();
    h.insideProbe = &probe;
    h.outside = &external;
    h.list = {Ref<GameObject>(child), Ref<GameObject>(external)};

    GameObject& copy = engine.instantiate(root, Vec3{10, 0, 0}, 0);
    auto* hc = copy.getComponent<Holder>();
    ASSERT_TRUE(hc);
    // The copied child keeps its name, and the lookup takes the space and brackets in it
    // literally.
    Transform* cc = copy.transform().find("Child (1)");
    ASSERT_TRUE(cc);
    // References into the copied tree must point at the copy's own child; one still pointing at
    // the original child would be wrong. What lies outside the tree stays shared.
    EXPECT_EQ(hc->inside.get(), &cc->gameObject());
    EXPECT_EQ(hc->insideTransform.get(), cc);
    EXPECT_EQ(hc->insideProbe.get(), cc->gameObject().getComponent<Probe>());
    EXPECT_EQ(hc->outside.get(), &external);
    EXPECT_EQ(hc->list[0].get(), &cc->gameObject());
    EXPECT_EQ(hc->list[1].get(), &external);
    // The root is placed at x 10 without rotation and the child keeps its local x of 1, which
    // makes 11.
    EXPECT_FLOAT_EQ(cc->position().x, 11.f);
    EXPECT_NE(copy.instanceId(), root.instanceId());
}

TEST_F(Lifecycle, HierarchyLookupsAndTags) {
    Scene& s = engine.activeScene();
    auto& root = s.createObject("Root");
    auto& a = s.createObject("A", &root.transform());
    auto& b = s.createObject("B", &a.transform());
    b.setTag("HEAD");
    b.addComponent<Probe>("b");
    auto& other = s.createObject("Other");
    other.setTag("HEAD");
    other.setActive(false);
    EXPECT_EQ(root.transform().find("A/B"), &b.transform());
    // The path above names each level on the way down; findDeep gets by with the name alone, two
    // levels below the root.
    EXPECT_EQ(root.transform().findDeep("B"), &b.transform());
    EXPECT_EQ(root.getComponentInChildren<Probe>()->id, "b");
    // The search upwards begins at the object itself, so b's own transform is found before its
    // parent's.
    EXPECT_EQ(b.getComponentInParent<Transform>(), &b.transform());
    EXPECT_EQ(engine.findWithTag("HEAD"), &b);
    EXPECT_EQ(engine.findAllWithTag("HEAD").size(), 1u) << "inactive objects are not found";
    EXPECT_EQ(engine.findObjectOfType<Probe>()->id, "b");
    // Only a is switched off; b goes inactive through its parent. The searches below then skip b
    // unless they are given true.
    a.setActive(false);
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_EQ(root.getComponentsInChildren<Probe>().size(), 0u);
    EXPECT_EQ(root.getComponentsInChildren<Probe>(true).size(), 1u);
}

// The per-tag lists are remembered between searches: each kind of change must be seen.
TEST_F(Lifecycle, TagSearchesFollowObjectsMadeDeletedRetaggedAndScenesSwitched) {
    engine.scenes().registerScene("One", [](Scene& s) {
        s.createObject("E1").setTag("Enemy");
        return true;
    });
    engine.scenes().registerScene("Two", [](Scene& s) {
        s.createObject("E2").setTag("Enemy");
        return true;
    });
    engine.scenes().load("One");
    engine.frame();
    // Collects names in the order they are visited, so the checks below cover the order as well as
    // who is in the list.
    auto names = [&] {
        std::vector<std::string> out;
        engine.forEachWithTag("Enemy", [&](GameObject& go) { out.push_back(go.name()); });
        return out;
    };
    // This first search comes before the changes, so a list remembered from here would be out of
    // date if one of them went unnoticed.
    EXPECT_EQ(names(), (V{"E1"}));
    GameObject& made = engine.activeScene().createObject("Made");
    made.setTag("Enemy");
    GameObject& kept = engine.activeScene().createObject("Kept");
    engine.dontDestroyOnLoad(kept);
    EXPECT_EQ(names(), (V{"E1", "Made"})) << "made, then tagged";
    kept.setTag("Enemy");
    EXPECT_EQ(names(), (V{"E1", "Made", "Kept"})) << "retagged into the list, persistent scene last";
    made.setTag("Untagged");
    EXPECT_EQ(names(), (V{"E1", "Kept"})) << "retagged out of it";
    // Destroying takes effect at the end of a frame, so one has to run before E1 leaves the list.
    engine.destroy(*engine.find("E1"));
    engine.frame();
    EXPECT_EQ(names(), (V{"Kept"})) << "deleted";
    EXPECT_EQ(engine.findWithTag("Enemy"), &kept);
    engine.scenes().load("Two");
    engine.frame();
    // Kept is older than E2 but still comes last, since the active scene is visited before the
    // persistent one.
    EXPECT_EQ(names(), (V{"E2", "Kept"})) << "the scene switched";
    EXPECT_EQ(engine.findAllWithTag("Enemy").size(), 2u);
}

TEST_F(Lifecycle, TheLoadedListenerHearsEverySceneThatWentLiveAndNoFailedOne) {
    engine.scenes().registerScene("One", [](Scene& s) {
        s.createObject("A");
        return true;
    });
    engine.scenes().registerScene("Broken", [](Scene&) { return false; });
    std::vector<std::string> heard;
    // Looks for A at the moment of the call, so "+A" proves that the scene's objects can already
    // be found by then.
    engine.scenes().setLoadedListener([&](Engine& e) {
        heard.push_back(e.activeScene().name() + (e.find("A") ? "+A" : ""));
    });
    ASSERT_TRUE(engine.loadSceneNow("One"));
    // The failed load adds no entry and leaves One active, so the reload below loads One again.
    engine.scenes().load("Broken");
    engine.frame();
    engine.scenes().reload();
    engine.frame();
    EXPECT_EQ(heard, (V{"One+A", "One+A"})) << "live with its objects, at once and on reload";
}

// A hook asleep is not called; woken, it runs again in its place, and sleeping survives
// disabling and enabling (only waking ends it).
TEST_F(Lifecycle, ASleepingHookIsSkippedAndWakesInItsPlace) {
    Scene& s = engine.activeScene();
    auto& a = s.createObject("A").addComponent<Probe>("a");
    auto& b = s.createObject("B").addComponent<Probe>("b");
    auto& c = s.createObject("C").addComponent<Probe>("c");
    engine.frame();
    take();
    b.sleepHook(Component::kUpdate);
    engine.frame();
    // Only b's update sleeps; its lateUpdate still runs.
    EXPECT_EQ(take(), (V{"a.update", "c.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate"}));
    b.setEnabled(false);
    b.setEnabled(true);
    engine.frame();
    EXPECT_EQ(take(), (V{"b.onDisable", "b.onEnable", "a.update", "c.update", "a.lateUpdate", "b.lateUpdate",
                         "c.lateUpdate"}))
        << "still asleep after a disable and enable";
    // Woken from inside an earlier component's update: it runs in this very pass, in its place.
    a.onUpdate = [&](Probe&) { b.wakeHook(Component::kUpdate); };
    // c falls asleep during its own update, which is already logged by then, so "c.update" is
    // missing only from the next frame on.
    c.onUpdate = [&](Probe& self) { self.sleepHook(Component::kUpdate); };
    engine.frame();
    EXPECT_EQ(take(), (V{"a.update", "b.update", "c.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate"}));
    // a wakes b again here although b is already awake; b still updates just once.
    engine.frame();
    EXPECT_EQ(take(), (V{"a.update", "b.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate"}))
        << "one that put itself to sleep stays out";
}

TEST_F(Lifecycle, WorldPositionsFollowEveryLocalChangeOfAnAncestor) {
    Scene& s = engine.activeScene();
    auto& p = s.createObject("P");
    auto& c = s.createObject("C", &p.transform());
    c.transform().setLocalPosition({1, 0, 0});
    // The position is read after each change on purpose: a world position remembered from the
    // previous read would give a wrong number at the next check.
    EXPECT_NEAR(c.transform().position().x, 1, 1e-5);
    p.transform().setLocalRotation(90);
    // A quarter turn of the parent takes the child's offset from (1, 0) to (0, 1).
    EXPECT_NEAR(c.transform().position().y, 1, 1e-5) << "rotation seen after a read";
    p.transform().setLocalScale({2, 2, 1});
    EXPECT_NEAR(c.transform().position().y, 2, 1e-5) << "scale seen";
    p.transform().setLocalPosition({3, 0, 0});
    EXPECT_NEAR(c.transform().position().x, 3, 1e-5) << "position seen";
    c.transform().setLocalPosition({0, 1, 0});
    // Local (0, 1) is doubled to (0, 2), turned to (-2, 0) and moved by 3, which gives x = 1.
    EXPECT_NEAR(c.transform().position().x, 1, 1e-5) << "the child's own change seen";
}

TEST_F(Lifecycle, TransformParentingKeepsOrResetsWorldPose) {
    Scene& s = engine.activeScene();
    auto& p = s.createObject("P");
    p.transform().setPosition({5, 0, 0});
    p.transform().setRotation(90);
    auto& c = s.createObject("C");
    c.transform().setPosition({5, 1, 0});
    // With true the world pose is kept and the local one worked out anew: C lies (0, 1) from P in
    // the world, which is (1, 0) in P's turned frame.
    c.transform().setParent(&p.transform(), true);
    EXPECT_NEAR(c.transform().position().x, 5, 1e-5);
    EXPECT_NEAR(c.transform().position().y, 1, 1e-5);
    EXPECT_NEAR(c.transform().localPosition().x, 1, 1e-5); // rotated frame: world +y is local +x
    EXPECT_NEAR(c.transform().rotation(), 0, 1e-4);
    auto& d = s.createObject("D");
    d.transform().setLocalPosition({1, 0, 0});
    // With false the local numbers are kept, so the object moves: local (1, 0) under P is (5, 1)
    // in the world.
    d.transform().setParent(&p.transform(), false);
    EXPECT_NEAR(d.transform().position().x, 5, 1e-5);
    EXPECT_NEAR(d.transform().position().y, 1, 1e-5);
    d.transform().detach();
    EXPECT_EQ(d.transform().parent(), nullptr);
    // Detaching keeps the world pose; had the local (1, 0) been kept instead, y would be 0.
    EXPECT_NEAR(d.transform().position().y, 1, 1e-5);
}
