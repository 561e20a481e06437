// Prefab and scene documents: every field kind, references inside copies, overrides on
// instances, and a clear message for each kind of bad input.
#include "AssetTestComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentDir.h"
#include "engine/assets/Documents.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;
using assettest::EveryKind;
using assettest::Mood;
using assettest::TestTarget;

namespace {

// Runs each test against the good fixture folder with an engine of its own. The content folder and
// the prefab library outlive a single test, so both are reset afterwards; a test may therefore
// switch to the broken folder in its body without switching back.
class Documents : public ::testing::Test {
protected:
    void SetUp() override {
        previous = contentDir();
        setContentDir(assettest::fixtureDir("good"));
    }
    void TearDown() override {
        // Drops the cached templates and cached failures. They are looked up by kind and name, so
        // an entry left from one fixture folder could answer a request made under another.
        PrefabLibrary::instance().clear();
        setContentDir(previous);
    }
    std::filesystem::path previous;
    Engine engine;
};

// Finds a descendant by a path of names such as "Arm/2Quad_Hand_Left (1)", or gives null if there
// is none. Names must match exactly: the space at the end of "1Quad_Nect " belongs to the name.
// Several tests dereference the result directly, so a path missing from the fixture crashes them
// instead of failing an expectation.
GameObject* child(GameObject& go, const std::string& path) {
    Transform* t = go.transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

} // namespace

TEST(ComponentRegistry, CreatesRegisteredTypesByNameAndListsThem) {
    auto& reg = ComponentRegistry::instance();
    auto c = reg.create("EveryKind");
    ASSERT_NE(c, nullptr);
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
    // addresses.
    EXPECT_STREQ(c->typeName(), "EveryKind");
    EXPECT_EQ(reg.create("NoSuchType"), nullptr);
    auto names = reg.typeNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(std::find(names.begin(), names.end(), "TestTarget"), names.end());
    // A second registration keeps the first and is remembered for the content check.
    ComponentRegistry local;
    // The written return type makes both lambdas yield a unique_ptr<Component>, instead of a
    // pointer to the concrete type that make_unique returns.
    auto makeTarget = []() -> std::unique_ptr<Component> { return std::make_unique<TestTarget>(); };
    auto makeKind = []() -> std::unique_ptr<Component> { return std::make_unique<EveryKind>(); };
    EXPECT_TRUE(local.add("Thing", makeTarget));
    EXPECT_FALSE(local.add("Thing", makeKind));
    // The two factories build different types, so the type name tells which one the registry kept:
    // TestTarget from the first call, not EveryKind from the refused second one.
    EXPECT_STREQ(local.create("Thing")->typeName(), "TestTarget");
    EXPECT_EQ(local.duplicates(), std::vector<std::string>{"Thing"});
}

// Loads one template that uses each kind of field and checks the tree first, then the values. The
// pointers to neck, arm and hand found in the first half are reused in the second, where a
// reference field has to hold that very object and not merely one with the same name.
TEST_F(Documents, PrefabWithEveryFieldKindLoads) {
    auto res = PrefabLibrary::instance().get(PrefabLibrary::Kind::Prefab, "every_kind");
    // An assertion rather than an expectation, because the next line dereferences the root. The
    // library's error text is printed if loading failed.
    ASSERT_NE(res.root, nullptr) << res.error;
    GameObject& root = *res.root;
    EXPECT_FALSE(root.scene()->isLive()) << "templates live in a scene that gets no hooks";
    EXPECT_EQ(root.name(), "Fighter (1)");
    EXPECT_EQ(root.tag(), "Player");
    EXPECT_EQ(root.layer(), 1);
    EXPECT_EQ(root.transform().localPosition(), Vec3(1, 2, 0));
    GameObject* neck = child(root, "1Quad_Nect ");
    GameObject* arm = child(root, "Arm");
    GameObject* hand = child(root, "Arm/2Quad_Hand_Left (1)");
    // The hand is found although its parent Arm is inactive, so a lookup by path does not skip
    // inactive objects.
    ASSERT_TRUE(neck && arm && hand);
    EXPECT_EQ(neck->tag(), "HEAD");
    EXPECT_FLOAT_EQ(neck->transform().localRotation(), 90);
    EXPECT_EQ(neck->transform().localScale(), Vec3(2, 3, 1));
    EXPECT_FALSE(arm->activeSelf());
    EXPECT_EQ(hand->transform().localPosition(), Vec3(0, -1, 0.5f));
    EXPECT_EQ(hand->transform().localScale(), Vec3(2, 2, 1));

    auto* k = root.getComponent<EveryKind>();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->flag);
    EXPECT_EQ(k->count, -7);
    EXPECT_FLOAT_EQ(k->speed, 2.5f);
    EXPECT_EQ(k->label, "heavy");
    EXPECT_EQ(k->offset, Vec2(0.5f, -1));
    EXPECT_EQ(k->point, Vec3(1, 2, 3));
    // Colour channels are floats from 0 to 1 here, so an alpha byte of 128 becomes 128 / 255,
    // about 0.502. Color32 on the next line keeps plain bytes, and its alpha is the opaque 255.
    EXPECT_EQ(k->tint, (Color{1, 0, 0, 128 / 255.f}));
    EXPECT_EQ(k->tint32, (Color32{10, 11, 12, 255}));
    EXPECT_EQ(k->mood, Mood::Angry);
    EXPECT_EQ(k->numbers, (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(k->head.get(), neck);
    EXPECT_EQ(k->hand.get(), &hand->transform());
    EXPECT_EQ(k->target.get(), arm->getComponent<TestTarget>());
    // A null entry in a list of references keeps its place: the size is 3 and the last element is
    // empty, so the positions of the others do not shift.
    ASSERT_EQ(k->parts.size(), 3u);
    EXPECT_EQ(k->parts[0].get(), &root);
    EXPECT_EQ(k->parts[1].get(), arm);
    EXPECT_EQ(k->parts[2], nullptr);
    ASSERT_NE(k->clip, nullptr);
    EXPECT_EQ(k->clip->name(), "punch");
    ASSERT_TRUE(k->spawn);
    EXPECT_EQ(k->spawn->name(), "Spark");
    ASSERT_EQ(k->onHit.bindings.size(), 2u);
    EXPECT_EQ(k->onHit.bindings[0].target.get(), arm);
    // The binding carries the kind of its argument next to the value, and arg.i is the member to
    // read when the kind is Int. The 2 stored here is the amount that a copy's Arm receives when
    // the event is invoked in a later test.
    EXPECT_EQ(k->onHit.bindings[0].kind, HandlerArg::Int);
    EXPECT_EQ(k->onHit.bindings[0].arg.i, 2);
    EXPECT_EQ(k->home.label, "start");
    EXPECT_EQ(k->home.point.get(), &neck->transform());
    EXPECT_FLOAT_EQ(k->home.wait, 0.5f);
    // Structs in a list have their references resolved like top-level fields. The second stop has
    // no point, which is allowed and leaves a null reference.
    ASSERT_EQ(k->route.size(), 2u);
    EXPECT_EQ(k->route[0].point.get(), &arm->transform());
    EXPECT_EQ(k->route[1].point, nullptr);
}

TEST_F(Documents, ComponentsAreAttachedInTheOrderWritten) {
    ContentProblems problems;
    // The names are written in reverse alphabetical order on purpose of the check: a JSON object
    // type that sorts its keys would attach BoxCollider2D first and fail the expectations below.
    auto doc = parseJsonText(R"({"components": {"TestTarget": {}, "EveryKind": {}, "BoxCollider2D": {}}})",
                             "t.json", problems);
    ASSERT_TRUE(doc);
    Scene scene("t", -1);
    GameObject* go = buildPrefabDocument(*doc, "t.json", scene, problems);
    ASSERT_NE(go, nullptr) << problems.lines()[0];
    ASSERT_EQ(go->components().size(), 4u); // the transform first
    EXPECT_STREQ(go->components()[1]->typeName(), "TestTarget");
    EXPECT_STREQ(go->components()[2]->typeName(), "EveryKind");
    EXPECT_STREQ(go->components()[3]->typeName(), "BoxCollider2D");
}

// Instantiates the same template twice, so a reference still aimed at the template or at the other
// copy shows up as a wrong pointer. Each expected object is looked up from the copy itself. The
// prefab field is the exception: it names an asset, and both copies share the one template.
TEST_F(Documents, EachCopyOfAPrefabPointsInsideItself) {
    GameObject* tmpl = Prefab::load("every_kind").get();
    ASSERT_NE(tmpl, nullptr);
    GameObject& a = engine.instantiate(*tmpl);
    GameObject& b = engine.instantiate(*tmpl, Vec3(5, 0, 0), 0);
    for (GameObject* copy : {&a, &b}) {
        auto* k = copy->getComponent<EveryKind>();
        ASSERT_NE(k, nullptr);
        GameObject* arm = child(*copy, "Arm");
        EXPECT_EQ(k->head.get(), child(*copy, "1Quad_Nect "));
        EXPECT_EQ(k->hand.get(), &child(*copy, "Arm/2Quad_Hand_Left (1)")->transform());
        EXPECT_EQ(k->target.get(), arm->getComponent<TestTarget>());
        EXPECT_EQ(k->parts[0].get(), copy);
        EXPECT_EQ(k->onHit.bindings[0].target.get(), arm);
        EXPECT_EQ(k->home.point.get(), &child(*copy, "1Quad_Nect ")->transform());
        EXPECT_EQ(k->route[0].point.get(), &arm->transform());
        EXPECT_EQ(k->spawn.get(), Prefab::load("parts/spark").get()) << "templates are shared, not copied";
    }
    // The event binding works on the copy.
    a.getComponent<EveryKind>()->onHit.invoke();
    // Invoking the event on copy a adds 2 to the Arm of a, while the Arm of b stays at 0. Had the
    // binding kept its old target, the Arm of a would still be at 0.
    EXPECT_EQ(child(a, "Arm")->getComponent<TestTarget>()->taken, 2);
    EXPECT_EQ(child(b, "Arm")->getComponent<TestTarget>()->taken, 0);
}

// Checks references in both directions across a nested instance. The wrapper's own fields may
// point at the instance and at objects deep inside it, while references that came with the
// instance stay within it.
TEST_F(Documents, NestedPrefabInstancesTakeOverridesAndOuterReferences) {
    auto res = PrefabLibrary::instance().get(PrefabLibrary::Kind::Prefab, "wrapper");
    ASSERT_NE(res.root, nullptr) << res.error;
    GameObject* inner = child(*res.root, "Inner");
    ASSERT_NE(inner, nullptr);
    // The template has -7 here, so 12 can come only from the override. The next line does the same
    // for a component on a child of the instance.
    EXPECT_EQ(inner->getComponent<EveryKind>()->count, 12);
    EXPECT_EQ(child(*inner, "Arm")->getComponent<TestTarget>()->hits, 5);
    auto* outer = res.root->getComponent<EveryKind>();
    EXPECT_EQ(outer->head.get(), inner);
    EXPECT_EQ(outer->target.get(), child(*inner, "Arm")->getComponent<TestTarget>());
    // The inner copy's own references point inside the inner copy, not at the every_kind template.
    EXPECT_EQ(inner->getComponent<EveryKind>()->head.get(), child(*inner, "1Quad_Nect "));
}

// A variant starts from another prefab and changes parts of it. The label becomes "light" while
// the count keeps the base's -7, and the added child Cape can refer to the inherited Arm as well
// as to the variant's root.
TEST_F(Documents, APrefabCanBeAVariantOfAnother) {
    GameObject* v = Prefab::load("variant").get();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->name(), "Variant");
    // The base is tagged "Player", yet the variant's root ends up "Untagged".
    EXPECT_EQ(v->tag(), "Untagged");
    EXPECT_EQ(v->getComponent<EveryKind>()->label, "light");
    EXPECT_EQ(v->getComponent<EveryKind>()->count, -7);
    EXPECT_EQ(child(*v, "Arm")->getComponent<TestTarget>()->hits, 7);
    auto* cape = child(*v, "Cape")->getComponent<EveryKind>();
    EXPECT_EQ(cape->head.get(), child(*v, "Arm"));
    EXPECT_EQ(cape->hand.get(), &v->transform());
    EXPECT_EQ(Prefab::load("every_kind")->getComponent<EveryKind>()->label, "heavy")
        << "the base is untouched";
}

// Builds the scene straight from its document, without going through the engine's scene list. The
// fixture places the same prefab twice, once with overrides and once without, so that a change
// leaking from one instance into the shared template or the other instance is noticed.
TEST_F(Documents, SceneBuildsObjectsInstancesOverridesAndSceneReferences) {
    ContentProblems problems;
    ContentProblems readProblems;
    // Reading and building collect their problems separately, so the message printed when the
    // build fails is the first one from the build.
    auto doc = readJsonFile(contentDir() / "scenes/Good.json", "scenes/Good.json", readProblems);
    ASSERT_TRUE(doc);
    Scene scene("Good", 0);
    ASSERT_TRUE(buildSceneDocument(*doc, "scenes/Good.json", scene, problems)) << problems.lines()[0];
    // The root objects come in the order of the document, and the indices below rely on that: the
    // menu is 0, the changed enemy 1 and the plain instance 2.
    auto roots = scene.rootObjects();
    ASSERT_EQ(roots.size(), 3u);
    GameObject& menu = *roots[0];
    GameObject& enemy = *roots[1];
    EXPECT_EQ(enemy.name(), "Enemy (2)");
    EXPECT_EQ(roots[2]->name(), "Fighter (1)");
    EXPECT_EQ(enemy.transform().localPosition(), Vec3(6, -4, 0));
    auto* k = enemy.getComponent<EveryKind>();
    EXPECT_EQ(k->count, 12);
    EXPECT_EQ(k->label, "heavy") << "fields not overridden keep the prefab's values";
    EXPECT_EQ(child(enemy, "Arm/2Quad_Hand_Left (1)")->getComponent<EveryKind>()->label, "extra");
    // The prefab's event has two bindings and the instance has one, so overriding an event
    // replaces the whole list instead of adding to it. The new target is the menu, an object of
    // the scene outside the instance.
    ASSERT_EQ(k->onHit.bindings.size(), 1u);
    EXPECT_EQ(k->onHit.bindings[0].target.get(), &menu);
    EXPECT_EQ(roots[2]->getComponent<EveryKind>()->count, -7) << "the other instance is untouched";
    // Extra component and child on the instance; "@Arm" in the extra child is from the instance root.
    EXPECT_EQ(enemy.getComponent<TestTarget>()->hits, 9);
    auto* extra = child(enemy, "Extra")->getComponent<EveryKind>();
    EXPECT_EQ(extra->head.get(), child(enemy, "Arm"));
    // The extra child mixes two kinds of reference: its head lies inside the instance, while its
    // target is a component on another root of the scene.
    EXPECT_EQ(extra->target.get(), menu.getComponent<TestTarget>());
    // Follows the override through to its effect: the call reaches the menu's component with the
    // string argument "ouch".
    k->onHit.invoke();
    EXPECT_EQ(menu.getComponent<TestTarget>()->said, "ouch");
}

TEST_F(Documents, ResourcesLoadByPathAndMissingOnesAreNull) {
    GameObject* box = Resources::load("Fixleg/BoxCollider");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getComponent<TestTarget>()->hits, 3);
    // Compares pointers, so a second load that built an equal but separate object would fail.
    EXPECT_EQ(Resources::load("Fixleg/BoxCollider"), box) << "loaded once";
    engine::log::LogCapture capture;
    EXPECT_EQ(Resources::load("Fixleg/Nothing"), nullptr);
    // The prefab every_kind exists in the good folder, so a null result shows that the path was
    // refused and not merely that a file was absent.
    EXPECT_EQ(Resources::load("../prefabs/every_kind"), nullptr) << "paths stay inside resources/";
    EXPECT_TRUE(capture.contains(
        "unknown resource 'Fixleg/Nothing' (expected a file resources/Fixleg/Nothing.json)"));
}

// ---------------------------------------------------------------- bad input

namespace {
// One row of the table below. The text is well-formed JSON in each row; the fault lies in its
// meaning, such as a wrong type, a name that is not known or a number out of range. For example
// 10000000000 is a whole number but does not fit an int, and 1e300 fits a double but not a float.
struct BadCase {
    const char* what;
    bool scene; // a scene document, else a prefab document
    const char* doc;
    const char* expected; // the first problem line
};

// Each case: a small document and the exact line it must produce.
const BadCase kBadCases[] = {
    {"unknown component type", false, R"({"components": {"EveryKnd": {}}})",
     "t.json: /components/EveryKnd: unknown component type 'EveryKnd' (expected a registered component type; "
     "did "
     "you mean 'EveryKind'?)"},
    {"unknown field", false, R"({"components": {"TestTarget": {"hitz": 1}}})",
     "t.json: /components/TestTarget/hitz: unknown field 'hitz' of TestTarget (expected one of: hits); did "
     "you mean "
     "'hits'?"},
    {"int given text", false, R"({"components": {"EveryKind": {"count": "ten"}}})",
     "t.json: /components/EveryKind/count: expected an int, got \"ten\""},
    {"int given fraction", false, R"({"components": {"EveryKind": {"count": 1.5}}})",
     "t.json: /components/EveryKind/count: expected an int, got 1.5"},
    {"int out of range", false, R"({"components": {"EveryKind": {"count": 10000000000}}})",
     "t.json: /components/EveryKind/count: expected an int, got 10000000000"},
    {"float given bool", false, R"({"components": {"EveryKind": {"speed": true}}})",
     "t.json: /components/EveryKind/speed: expected a float, got true"},
    {"bool given number", false, R"({"components": {"EveryKind": {"flag": 1}}})",
     "t.json: /components/EveryKind/flag: expected a bool, got 1"},
    {"vector of three for a 2D vector", false, R"({"components": {"EveryKind": {"offset": [1, 2, 3]}}})",
     "t.json: /components/EveryKind/offset: expected a vector [x, y], got an array"},
    {"colour with five digits", false, R"({"components": {"EveryKind": {"tint": "#12345"}}})",
     "t.json: /components/EveryKind/tint: expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"#12345\""},
    {"byte colour with a bad digit", false, R"({"components": {"EveryKind": {"tint32": "#12345g"}}})",
     "t.json: /components/EveryKind/tint32: expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"#12345g\""},
    {"unknown enum name", false, R"({"components": {"EveryKind": {"mood": "Happy"}}})",
     "t.json: /components/EveryKind/mood: unknown value 'Happy' (expected one of: Calm, Angry)"},
    {"array element of the wrong kind", false, R"({"components": {"EveryKind": {"numbers": [1, "two"]}}})",
     "t.json: /components/EveryKind/numbers/1: expected an int, got \"two\""},
    {"reference without @", false, R"({"components": {"EveryKind": {"head": "Head"}}})",
     "t.json: /components/EveryKind/head: expected a reference \"@Path/To/Object\" or null, got \"Head\""},
    {"dangling reference", false, R"({"name": "R", "components": {"EveryKind": {"head": "@Nope"}}})",
     "t.json: /components/EveryKind/head: dangling reference @Nope: no object 'Nope' under 'R' (expected a "
     "child "
     "of that name)"},
    {"reference to an object without the component", false,
     R"({"name": "R", "components": {"EveryKind": {"target": "@Arm"}}, "children": [{"name": "Arm"}]})",
     "t.json: /components/EveryKind/target: 'R/Arm' has no TestTarget (expected the reference @Arm to name "
     "an "
     "object that has one)"},
    {"duplicate name on a path", false,
     R"({"name": "R", "components": {"EveryKind": {"head": "@Arm/Hand"}},
         "children": [{"name": "Arm", "children": [{"name": "Hand"}]}, {"name": "Arm"}]})",
     "t.json: /components/EveryKind/head: dangling reference @Arm/Hand: 'Arm' is not unique under 'R' (2 "
     "children "
     "share the name; expected one, a path must name a single object)"},
    {"scene path in a prefab", false, R"({"components": {"EveryKind": {"head": "@/Menu"}}})",
     "t.json: /components/EveryKind/head: dangling reference @/Menu: scene paths (\"@/...\") cannot be used "
     "in a "
     "prefab (expected \"@Path\" from the prefab root)"},
    {"scene path to a missing root", true,
     R"({"objects": [{"components": {"EveryKind": {"head": "@/Menu"}}}]})",
     "t.json: /objects/0/components/EveryKind/head: dangling reference @/Menu: no root object 'Menu' in the "
     "scene "
     "(expected a top-level object of that name)"},
    {"missing audio clip", false, R"({"components": {"EveryKind": {"clip": "no_such_clip"}}})",
     "t.json: /components/EveryKind/clip: unknown AudioClip 'no_such_clip' (expected a known AudioClip "
     "name)"},
    {"missing prefab asset", false, R"({"components": {"EveryKind": {"spawn": "parts/nothing"}}})",
     "t.json: /components/EveryKind/spawn: unknown prefab 'parts/nothing' (expected a file "
     "prefabs/parts/nothing.json)"},
    {"unknown handler", false,
     R"({"components": {"EveryKind": {"onHit": [{"target": "@", "call": "TestTarget.hitt"}]}, "TestTarget": {}}})",
     "t.json: /components/EveryKind/onHit/0/call: TestTarget has no handler 'hitt' (expected one of: hit, "
     "take, "
     "say); did you mean 'hit'?"},
    {"handler argument of the wrong kind", false,
     R"({"components": {"EveryKind": {"onHit": [{"target": "@", "call": "TestTarget.take", "arg": "two"}]}}})",
     "t.json: /components/EveryKind/onHit/0/arg: TestTarget.take takes an int argument (expected \"arg\": an "
     "int, got "
     "\"two\")"},
    {"handler argument missing", false,
     R"({"components": {"EveryKind": {"onHit": [{"target": "@", "call": "TestTarget.say"}]}}})",
     "t.json: /components/EveryKind/onHit/0: TestTarget.say takes a string argument (expected \"arg\": a "
     "string)"},
    {"argument for a handler without one", false,
     R"({"components": {"EveryKind": {"onHit": [{"target": "@", "call": "TestTarget.hit", "arg": 1}]}}})",
     "t.json: /components/EveryKind/onHit/0/arg: TestTarget.hit takes no argument (expected no \"arg\")"},
    {"event target without the component", false,
     R"({"name": "R", "components": {"EveryKind": {"onHit": [{"target": "@", "call": "TestTarget.hit"}]}}})",
     "t.json: /components/EveryKind/onHit/0/target: 'R' has no TestTarget (expected the target of "
     "TestTarget.hit "
     "to carry it)"},
    {"unknown tag", false, R"({"tag": "Boss"})",
     "t.json: /tag: unknown tag 'Boss' (expected one of the tags of physics.json)"},
    {"unknown layer", false, R"({"layer": "Figher"})",
     "t.json: /layer: unknown layer 'Figher' (expected one of the layers of physics.json; did you mean "
     "'Fighter'?)"},
    {"misspelt object key", false, R"({"positon": [1, 2]})",
     "t.json: /positon: unknown key 'positon' (expected one of: active, children, components, layer, name, "
     "position, rotation, scale, tag); did you mean 'position'?"},
    {"position of one number", false, R"({"position": [1]})",
     "t.json: /position: expected [x, y] or [x, y, z], got an array"},
    {"position element beyond float range", false, R"({"position": [1e300, 0]})",
     "t.json: /position/0: expected a finite number within float range (magnitude at most 3.4e38), got "
     "1e+300"},
    {"scale element that is not a number", false, R"({"scale": [1, 1, "big"]})",
     "t.json: /scale/2: expected a finite number within float range (magnitude at most 3.4e38), got "
     "\"big\""},
    {"vector field element beyond float range", false,
     R"({"components": {"EveryKind": {"offset": [0, -1e39]}}})",
     "t.json: /components/EveryKind/offset/1: expected a finite number within float range (magnitude at "
     "most 3.4e38), got -1e+39"},
    {"transform as a component", false, R"({"components": {"Transform": {}}})",
     "t.json: /components/Transform: the transform is not a component here (expected position, rotation and "
     "scale "
     "on the object)"},
    {"children not an array", false, R"({"children": {"name": "A"}})",
     "t.json: /children: expected an array of objects, got an object"},
    {"unknown prefab instance", true, R"({"objects": [{"prefab": "fighters/none"}]})",
     "t.json: /objects/0/prefab: unknown prefab 'fighters/none' (expected a file "
     "prefabs/fighters/none.json)"},
    {"override of a missing component", true,
     R"({"objects": [{"prefab": "parts/spark", "set": {"EveryKind.count": 1}}]})",
     "t.json: /objects/0/set/EveryKind.count: 'Spark' has no EveryKind (expected a component of the prefab)"},
    {"override of an unknown field", true,
     R"({"objects": [{"prefab": "parts/spark", "set": {"TestTarget.hitz": 1}}]})",
     "t.json: /objects/0/set/TestTarget.hitz: unknown field 'hitz' of TestTarget (expected one of: hits); "
     "did you "
     "mean 'hits'?"},
    {"override on a missing child", true,
     R"({"objects": [{"prefab": "every_kind", "set": {"Leg:TestTarget.hits": 1}}]})",
     "t.json: /objects/0/set/Leg:TestTarget.hits: no object 'Leg' under 'Fighter (1)' (expected a child of "
     "that "
     "name)"},
    {"override key without a field", true,
     R"({"objects": [{"prefab": "every_kind", "set": {"TestTarget": 1}}]})",
     "t.json: /objects/0/set/TestTarget: expected a key \"Type.field\" or \"Child/Path:Type.field\""},
    {"override of the wrong kind", true,
     R"({"objects": [{"prefab": "every_kind", "set": {"EveryKind.count": "x"}}]})",
     "t.json: /objects/0/set/EveryKind.count: expected an int, got \"x\""},
    {"scene without objects", true, R"({"object": []})",
     "t.json: /object: unknown key 'object' (expected: objects)"},
    {"object that is not an object", true, R"({"objects": [3]})",
     "t.json: /objects/0: expected an object (a scene object or a prefab instance), got 3"},
    {"key with a slash is escaped in the pointer", false, R"({"components": {"A/B": {}}})",
     "t.json: /components/A~1B: unknown component type 'A/B' (expected a registered component type)"},
};
} // namespace

// Runs the table through the same two steps as real content: parse the text, then build it as a
// scene or a prefab. The message has a fixed shape of file, JSON pointer and problem. In the
// pointer a slash inside a key is written ~1, so the key "A/B" shows as A~1B and is not taken for
// two levels.
TEST_F(Documents, BadInputGivesFileJsonPointerAndProblem) {
    for (const BadCase& c : kBadCases) {
        // Adds the name of the row to a failure message, since the expectations below are shared
        // by the whole table.
        SCOPED_TRACE(c.what);
        ContentProblems problems;
        auto doc = parseJsonText(c.doc, "t.json", problems);
        // Stops if the text does not parse, because the row would then test the parser and there
        // would be no document to build.
        ASSERT_TRUE(doc) << problems.lines()[0];
        // A new scene for each row, so that objects from an earlier document cannot be found by a
        // reference in the next.
        Scene scene("t", -1);
        // The scene builder returns a bool and the prefab builder a pointer, so the pointer is
        // compared with null to give both the same meaning: true for success.
        bool ok = c.scene ? buildSceneDocument(*doc, "t.json", scene, problems)
                          : buildPrefabDocument(*doc, "t.json", scene, problems) != nullptr;
        EXPECT_FALSE(ok);
        ASSERT_FALSE(problems.empty());
        // Compares the first line alone. A document may cause further problems after it, and those
        // are not pinned here.
        EXPECT_EQ(problems.lines()[0], c.expected);
    }
}

// Wraps an empty object 100 times, giving 101 levels, well over the limit of 64. The single
// problem expected shows that the builder stops at the first object that is too deep and does not
// report the ones below it.
TEST_F(Documents, TooDeepATreeIsAProblemNotAStackOverflow) {
    std::string doc = "{}";
    for (int i = 0; i < 100; ++i)
        doc = "{\"children\": [" + doc + "]}";
    ContentProblems problems;
    auto j = parseJsonText(doc, "t.json", problems);
    ASSERT_TRUE(j);
    Scene scene("t", -1);
    EXPECT_EQ(buildPrefabDocument(*j, "t.json", scene, problems), nullptr);
    ASSERT_EQ(problems.size(), 1u);
    std::string ptr;
    // The root is level 1 and has the empty pointer, so level 64 has 63 steps. The first object
    // refused is at level 65, which is why the pointer has 64 steps.
    for (int i = 0; i < 64; ++i)
        ptr += "/children/0";
    EXPECT_EQ(problems.lines()[0],
              "t.json: " + ptr + ": objects nested too deeply (expected at most 64 levels)");
}

TEST_F(Documents, MalformedJsonNamesLineAndColumn) {
    ContentProblems problems;
    EXPECT_FALSE(parseJsonText("{\"name\": \"X\",\n \"tag\": }", "t.json", problems));
    ASSERT_EQ(problems.size(), 1u);
    // rfind with position 0 tests whether the line starts with this text. The rest of the message
    // is the JSON library's wording and is left open. The column counts from 1 in the second line,
    // where the closing brace is the ninth character.
    EXPECT_EQ(problems.lines()[0].rfind("t.json: /: malformed JSON at line 2, column 9: syntax error", 0), 0u)
        << problems.lines()[0];
}

// cycle_a holds cycle_b as a child and cycle_b holds cycle_a, so loading without a record of the
// templates in progress would never end. The caller's result carries one short error for the name
// it asked for, while the problem list holds the details, innermost file first.
TEST_F(Documents, PrefabCycleIsAnErrorNotARecursion) {
    setContentDir(assettest::fixtureDir("broken"));
    ContentProblems problems;
    auto res = PrefabLibrary::instance().get(PrefabLibrary::Kind::Prefab, "cycle_a", &problems);
    EXPECT_EQ(res.root, nullptr);
    EXPECT_EQ(res.error, "prefab 'cycle_a' could not be loaded (see prefabs/cycle_a.json)");
    ASSERT_GE(problems.size(), 2u);
    EXPECT_EQ(problems.lines()[0], "prefabs/cycle_b.json: /children/0/prefab: prefab cycle: "
                                   "prefabs/cycle_a.json -> prefabs/cycle_b.json -> "
                                   "prefabs/cycle_a.json (expected templates not to contain themselves)");
    EXPECT_EQ(problems.lines()[1],
              "prefabs/cycle_a.json: /children/0/prefab: prefab 'cycle_b' could not be loaded "
              "(see prefabs/cycle_b.json)");
}

TEST_F(Documents, AFailedDocumentLeavesNoHalfBuiltTemplate) {
    setContentDir(assettest::fixtureDir("broken"));
    // The two templates fail at different stages: bad_field parses and then fails while its
    // component is filled in, whereas malformed does not get past the parser. Both have to come
    // back empty.
    EXPECT_FALSE(Prefab::load("bad_field"));
    EXPECT_FALSE(Prefab::load("malformed"));
    // Asked again: still absent, and the cached failure is reported without reloading.
    ContentProblems problems;
    // This list is new, so the line in it must have been handed over by this call and cannot be
    // left from the load above. A cached failure thus still explains itself to whoever asks later,
    // and does so with one line, not a growing pile.
    auto res = PrefabLibrary::instance().get(PrefabLibrary::Kind::Prefab, "bad_field", &problems);
    EXPECT_EQ(res.root, nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems.lines()[0],
              "prefabs/bad_field.json: /components/TestTarget/hitz: unknown field 'hitz' of "
              "TestTarget (expected one of: hits); did you mean 'hits'?");
}
