// Values that parse but break the simulation: the content check refuses physics settings, body
// fields, transforms, joints and sizes of documents outside their ranges, naming the place; at
// run time the physics refuses or clamps them with one log line and keeps what it had.
#include "AssetTestComponents.h"

#include "engine/assets/Documents.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/PhysicsSettingsFile.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/ContentDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/FontLibrary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using namespace engine;

namespace {
// Feeds values inside and outside the allowed ranges to the physics settings check and loader, the
// gravity setter, the document builders and the font lookup, and compares the wording of refusals
// as well as the outcome. The tests walk tables of cases, and SCOPED_TRACE names the current one,
// since the same assertions serve a whole table. The fixture points the process-wide content
// folder at the good fixture, then afterwards empties the prefab library, resets the physics
// settings and restores the folder, so nothing carries over into the next test. Its engine is
// built before SetUp and destroyed after TearDown, so it is alive during both.
class Ranges : public ::testing::Test {
protected:
    // The old folder has to be read before the new one is set, or TearDown would put back the
    // fixture folder instead.
    void SetUp() override {
        previous = contentDir();
        setContentDir(assettest::fixtureDir("good"));
    }
    // GoogleTest calls this even when an ASSERT has ended the test body early, so a failed case
    // cannot leave its physics settings or folder behind.
    void TearDown() override {
        PrefabLibrary::instance().clear();
        Physics2D::resetSettings();
        setContentDir(previous);
    }
    std::filesystem::path previous;
    Engine engine;
};
} // namespace

// Runs one text through both readers, because they word their refusals differently: the check
// names the file, the place and the value it got, while the run-time loader gives only the place
// and the rule.
TEST_F(Ranges, PhysicsSettingsOutOfRangeAreRefusedByTheCheckAndAtRunTime) {
    struct Case {
        const char* what;
        const char* doc;
        std::string checkProblem; ///< the check's first line; empty: accepted
        std::string runTimeError; ///< the run-time loader's error; empty: accepted
    };
    // The bounds themselves are allowed, as the -100 case shows. -3e38 still fits in a float, so
    // it is refused by range at /gravity/1. 1e39 is past the largest float, about 3.4e38, so it is
    // refused at /gravity as not finite, before the range of a single part matters.
    const Case cases[] = {
        {"gravity that overflows the solver", R"({"gravity": [0, -3e38]})",
         "physics.json: /gravity/1: expected a part of gravity from -100 to 100 m/s², got -3e+38",
         "/gravity/1: must be from -100 to 100 m/s²"},
        {"gravity that throws bodies out of the arena", R"({"gravity": [1e6, 0]})",
         "physics.json: /gravity/0: expected a part of gravity from -100 to 100 m/s², got 1000000.0",
         "/gravity/0: must be from -100 to 100 m/s²"},
        {"gravity beyond float range", R"({"gravity": [0, 1e39]})",
         "physics.json: /gravity: expected [x, y] in m/s², got an array", "/gravity: must be finite"},
        {"strong but sane gravity", R"({"gravity": [0, -100]})", "", ""},
        {"no velocity iterations", R"({"velocityIterations": 0})",
         "physics.json: /velocityIterations: expected an int from 1 to 100, got 0",
         "/velocityIterations: must be an integer from 1 to 100"},
        {"too many position iterations", R"({"positionIterations": 101})",
         "physics.json: /positionIterations: expected an int from 1 to 100, got 101",
         "/positionIterations: must be an integer from 1 to 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::ordered_json doc = nlohmann::ordered_json::parse(c.doc);
        // The case texts hold only the setting under test, so the layers and tags are added for
        // the check alone; the run-time loader below parses the bare text again. A braced list
        // with one string becomes a JSON array with one element.
        doc["layers"] = {"Default"};
        doc["tags"] = {"Untagged"};
        ContentProblems problems;
        parsePhysicsSettings(doc, "physics.json", problems);
        if (c.checkProblem.empty()) {
            EXPECT_TRUE(problems.empty()) << problems.lines()[0];
        } else {
            // An ASSERT, because the next line indexes the first problem. On failure it leaves the
            // whole test, so the remaining cases do not run.
            ASSERT_FALSE(problems.empty());
            EXPECT_EQ(problems.lines()[0], c.checkProblem);
        }

        // Settings loaded by an accepted case would otherwise still be in force, and both the
        // gravity kept here and the iteration count expected below are those of a fresh reset.
        Physics2D::resetSettings();
        const Vec2 before = Physics2D::gravity();
        std::string error;
        const bool loaded = Physics2D::loadSettings(nlohmann::json::parse(c.doc), error);
        if (c.runTimeError.empty()) {
            EXPECT_TRUE(loaded) << error;
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(error, c.runTimeError);
            EXPECT_EQ(Physics2D::gravity().y, before.y) << "a refused file changes nothing";
            // 8 is the count in force after the reset. The case asking for 0 iterations would show
            // here if the loader stored the value before refusing it.
            EXPECT_EQ(Physics2D::velocityIterations(), 8);
        }
    }
}

// Finite gravity is clamped one part at a time: (0, 1e6) becomes (0, 100), with x untouched. A
// part that is not a number makes the whole vector ignored, so the valid 0 beside it is not taken
// over either and the earlier (0, -9.81) stays.
TEST_F(Ranges, GravitySetAtRunTimeIsClampedOrIgnoredWithOneLogLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Vec2 asked;
        Vec2 expected;
        const char* logged; ///< nullptr: nothing logged
    };
    // -3e38 is huge but finite as a float, so it belongs to the clamped cases and not to the
    // ignored one.
    const Case cases[] = {
        {"ordinary", {0, -9.81f}, {0, -9.81f}, nullptr},
        {"far too strong", {0, 1e6f}, {0, 100}, "clamped to (0, 100)"},
        {"both parts too strong", {-3e38f, -3e38f}, {-100, -100}, "clamped to (-100, -100)"},
        {"not a number", {nan, 0}, {0, -9.81f}, "is not finite; ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets a known start before the capture exists, so the capture sees only the lines of the
        // call under test, and the ignored case has a value to be compared with.
        Physics2D::setGravity({0, -9.81f});
        log::LogCapture capture;
        Physics2D::setGravity(c.asked);
        EXPECT_EQ(Physics2D::gravity().x, c.expected.x);
        EXPECT_EQ(Physics2D::gravity().y, c.expected.y);
        if (c.logged) {
            // Exactly one line, even when both parts are clamped. The ASSERT also guards the index
            // on the next line.
            ASSERT_EQ(capture.lines().size(), 1u);
            EXPECT_NE(capture.lines()[0].find(c.logged), std::string::npos) << capture.lines()[0];
        } else {
            EXPECT_TRUE(capture.lines().empty());
        }
    }
}

// Builds each document as a prefab and looks at the root that comes back: null for a refused
// document, even when a single field is at fault.
TEST_F(Ranges, BodyFieldsTransformsAndJointsOutOfRangeAreRefusedWithTheirPlace) {
    struct Case {
        const char* what;
        const char* doc;
        std::string expected; ///< first problem; empty: the document builds
    };
    // A place names the array element when the value is a list, as in /scale/0, and the field
    // alone when it is one number, as in /scale. Bounds are inclusive, so a scale of [100, -100]
    // builds. The hinge limits 30 and -30 each lie within -360 to 360; only the comparison of the
    // two refuses them, and it is reported at limits.max. The "@" in connectedBody refers to the
    // object's own body.
    const Case cases[] = {
        {"sane body", R"({"components": {"Rigidbody2D": {"mass": 2, "gravityScale": -1},
                         "BoxCollider2D": {"size": [0.2, 2], "offset": [0, 1]}}})",
         ""},
        {"massless body", R"({"components": {"Rigidbody2D": {"mass": 0}}})",
         "t.json: /components/Rigidbody2D/mass: expected a number from 0.001 to 100000, got 0"},
        {"body of a billion kilograms", R"({"components": {"Rigidbody2D": {"mass": 1e9}}})",
         "t.json: /components/Rigidbody2D/mass: expected a number from 0.001 to 100000, got 1e+09"},
        {"gravity scale that flings", R"({"components": {"Rigidbody2D": {"gravityScale": 1000}}})",
         "t.json: /components/Rigidbody2D/gravityScale: expected a number from -100 to 100, got 1000"},
        {"collider without area", R"({"components": {"BoxCollider2D": {"size": [0, 1]}}})",
         "t.json: /components/BoxCollider2D/size/0: expected a number from 0.001 to 10000, got 0"},
        {"position far outside any arena", R"({"position": [200000, 0]})",
         "t.json: /position/0: expected a number from -100000 to 100000, got 200000"},
        {"scale far too large", R"({"scale": 1e5})",
         "t.json: /scale: expected a number from -100 to 100, got 100000"},
        {"a body scaled into NaN", R"({"scale": [9000, 9000], "components": {"Rigidbody2D": {}}})",
         "t.json: /scale/0: expected a number from -100 to 100, got 9000"},
        {"a large but sane scale", R"({"scale": [100, -100]})", ""},
        {"camera of no size", R"({"components": {"Camera": {"orthographicSize": 0}}})",
         "t.json: /components/Camera/orthographicSize: expected a number from 0.01 to 10000, got 0"},
        {"hinge limits the wrong way round",
         R"({"components": {"Rigidbody2D": {}, "HingeJoint2D": {"useLimits": true, "limits.min": 30,
                                                                 "limits.max": -30}}})",
         "t.json: /components/HingeJoint2D/limits.max: expected limits.min <= limits.max, got min 30 and max "
         "-30"},
        {"hinge limit beyond a turn", R"({"components": {"HingeJoint2D": {"limits.min": -720}}})",
         "t.json: /components/HingeJoint2D/limits.min: expected a number from -360 to 360, got -720"},
        {"joint tied to its own body",
         R"({"components": {"Rigidbody2D": {}, "FixedJoint2D": {"connectedBody": "@"}}})",
         "t.json: /components/FixedJoint2D/connectedBody: a joint cannot connect its own body (expected "
         "another object's Rigidbody2D, or null for the world)"},
        {"joint anchor far away",
         R"({"components": {"Rigidbody2D": {}, "HingeJoint2D": {"anchor": [0, 1e5]}}})",
         "t.json: /components/HingeJoint2D/anchor/1: expected a number from -10000 to 10000, got 100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContentProblems problems;
        // Parsing and building add to the same list, so an accepted document must get through both
        // without a single problem.
        auto doc = parseJsonText(c.doc, "t.json", problems);
        ASSERT_TRUE(doc);
        // A new scene for each case keeps objects built by one document out of the next.
        Scene scene("t", -1);
        GameObject* root = buildPrefabDocument(*doc, "t.json", scene, problems);
        if (c.expected.empty()) {
            EXPECT_NE(root, nullptr);
            EXPECT_TRUE(problems.empty()) << problems.lines()[0];
        } else {
            EXPECT_EQ(root, nullptr);
            ASSERT_FALSE(problems.empty());
            // Only the first problem is compared. A document with two bad values, such as the
            // scale [9000, 9000], may report more after it.
            EXPECT_EQ(problems.lines()[0], c.expected);
        }
    }
}

// Counts are taken over the whole document, by component and not by object, and the bound itself
// is still allowed: 4096 bodies build and 4097 do not.
TEST_F(Ranges, ADocumentMayAskForOnlySoManyObjectsBodiesCollidersAndJoints) {
    struct Case {
        const char* what;
        int objects;
        const char* components; ///< each object's components; empty: none
        std::string expected;   ///< in the problems; empty: builds
    };
    // Each text goes onto every object of its case. They are chosen so that one bound is passed at
    // a time: the two shapes carry no Rigidbody2D, so 4097 objects break the collider bound
    // without touching the body bound.
    const char* body = R"({"Rigidbody2D": {}})";
    const char* trigger = R"({"BoxCollider2D": {"isTrigger": true}})";
    const char* twoShapes = R"({"BoxCollider2D": {}, "CircleCollider2D": {}})";
    // A list under one component name gives the object several of that component. With two hinges
    // each, 2048 objects make 4096 joints and build, while 2049 make 4098 and are refused, with
    // the bodies still far below their own bound.
    const char* twoJoints = R"({"Rigidbody2D": {}, "HingeJoint2D": [{}, {}]})";
    const Case cases[] = {
        {"a large scene of empty objects", 20000, "", ""},
        {"more objects than any level", 50001, "", "too many objects: this one would pass 50000"},
        {"a large scene of bodies", 4096, body, ""},
        {"bodies piled beyond the bound", 4097, body,
         "t.json: /: too many rigid bodies: 4097 (expected at most 4096 in one document)"},
        // Colliders without a rigid body are shapes in the world all the same.
        {"a large scene of fixed triggers", 8192, trigger, ""},
        {"fixed triggers heaped beyond the bound", 8193, trigger,
         "t.json: /: too many colliders: 8193 (expected at most 8192 in one document)"},
        {"two colliders on each object count twice", 4097, twoShapes,
         "t.json: /: too many colliders: 8194 (expected at most 8192 in one document)"},
        {"joints within the bound", 2048, twoJoints, ""},
        {"joints beyond the bound", 2049, twoJoints,
         "t.json: /: too many joints: 4098 (expected at most 4096 in one document)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The parser throws on text with no content, so that case gets a null value instead, and
        // the loop below then leaves the "components" key out altogether.
        const auto components = *c.components ? nlohmann::ordered_json::parse(c.components)
                                              : nlohmann::ordered_json();
        nlohmann::ordered_json objects = nlohmann::ordered_json::array();
        for (int i = 0; i < c.objects; ++i) {
            nlohmann::ordered_json o = {{"name", "O"}};
            if (!components.is_null()) o["components"] = components;
            objects.push_back(std::move(o));
        }
        // The doubled braces make an object with one key; the array is moved in, because it can
        // hold tens of thousands of entries.
        nlohmann::ordered_json doc = {{"objects", std::move(objects)}};
        ContentProblems problems;
        Scene scene("t", -1);
        const bool ok = buildSceneDocument(doc, "t.json", scene, problems);
        if (c.expected.empty()) {
            EXPECT_TRUE(ok) << problems.lines()[0];
        } else {
            EXPECT_FALSE(ok);
            ASSERT_FALSE(problems.empty());
            // A search and not an equality, since the expected text for too many objects is only
            // part of the line.
            EXPECT_NE(problems.lines()[0].find(c.expected), std::string::npos) << problems.lines()[0];
            EXPECT_EQ(problems.size(), 1u) << "one line, not one per object";
        }
    }
}

// A path in content resolves inside the content folder: an absolute path or one that climbs out
// with ".." is refused with its place when it loads, and opens nothing at run time.
TEST_F(Ranges, FontPathsOutsideTheContentFolderAreRefused) {
    // The table serves both halves of the test: first the paths are fields of a scene document,
    // then they go straight to the run-time lookup.
    struct Case {
        const char* font;
        bool inside;
    };
    // ".." is judged by where the path ends up being able to go: "fonts/../../x.ttf" enters one
    // folder and climbs two, so it leaves the content folder although it starts inside it.
    const Case cases[] = {
        {"fonts/Title.ttf", true}, {"", true},          {"/etc/passwd", false},
        {"../secret.ttf", false},  {"fonts/../../x.ttf", false},
    };
    // Both component types have a font field of their own, so each path is tried on both, and the
    // type appears in the expected place.
    for (const char* type : {"Text", "WorldText"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(type) + " " + c.font);
            nlohmann::ordered_json doc = {
                {"objects", {{{"name", "Label"}, {"components", {{type, {{"font", c.font}}}}}}}}};
            ContentProblems problems;
            Scene scene("t", -1);
            const bool ok = buildSceneDocument(doc, "t.json", scene, problems);
            if (c.inside) {
                EXPECT_TRUE(ok) << problems.lines()[0];
            } else {
                EXPECT_FALSE(ok);
                // The single problem shows that the path is reported once, and makes the index
                // below valid.
                ASSERT_EQ(problems.size(), 1u);
                EXPECT_EQ(problems.lines()[0],
                          "t.json: /objects/0/components/" + std::string(type) +
                              "/font: expected a path inside the content folder (relative, with no \"..\"), got \"" +
                              c.font + "\"");
            }
        }
    }
    // Run time has no problem list: a refused path resolves to an empty string and leaves a log
    // line. For the accepted ones only a non-empty result is asked for, not that a font can be
    // opened there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        // Created anew for each path, so the log line found must come from this call.
        log::LogCapture log;
        const std::string resolved = FontLibrary::resolve(c.font);
        if (c.inside) {
            EXPECT_FALSE(resolved.empty());
        } else {
            EXPECT_EQ(resolved, "") << "opens nothing";
            EXPECT_TRUE(log.contains("is outside the content folder"));
        }
    }
}
