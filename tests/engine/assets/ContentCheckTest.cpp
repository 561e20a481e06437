// The content check over small fixture folders: a clean one, and one with a deliberate fault
// in each kind of file.
#include "AssetTestComponents.h"

#include "engine/assets/ContentCheck.h"
#include "engine/core/ContentDir.h"
#include "engine/assets/PhysicsSettingsFile.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SceneDocuments.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

using namespace engine;

namespace {
// Splits the printed report at its newlines, so that a test can compare a whole report as a
// vector, order included. getline adds no empty entry for a final newline: "a\nb\n" gives two
// entries and empty text gives none.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}
} // namespace

// The whole output is compared, counts included, so adding a template or a scene to the "good"
// fixture means changing the 5 or the 2 here. The content folder is state shared by the process:
// if the check left it on the fixture, later tests would read their content from there.
TEST(ContentCheck, CleanFolderHasNoProblemsAndRestoresTheContentFolder) {
    const auto before = contentDir();
    std::ostringstream out;
    const std::string dir = assettest::fixtureDir("good");
    EXPECT_EQ(runContentCheck(dir, out), 0) << out.str();
    EXPECT_EQ(out.str(), "content check: " + dir + ": OK (5 templates, 2 scenes)\n");
    EXPECT_EQ(contentDir(), before);
}

// Pins wording and order of the full report. A broken template is reported in its own file and
// again where it is used: bad_field.json has its own line, and scenes/Broken.json gets a second
// one for placing it.
TEST(ContentCheck, BrokenFolderListsOneLinePerProblem) {
    std::ostringstream out;
    const std::string dir = assettest::fixtureDir("broken");
    const int n = runContentCheck(dir, out);
    // The line for cycle_b comes before the one for cycle_a because the loop shows up while
    // cycle_a is loading its child cycle_b. That child's failure is then the reason cycle_a itself
    // cannot be loaded.
    const std::vector<std::string> expected = {
        "physics.json: /ignore/0/1: unknown layer 'Ghost' (expected one of \"layers\")",
        "prefabs/bad_field.json: /components/TestTarget/hitz: unknown field 'hitz' of TestTarget (expected "
        "one of: "
        "hits); did you mean 'hits'?",
        "prefabs/cycle_b.json: /children/0/prefab: prefab cycle: prefabs/cycle_a.json -> "
        "prefabs/cycle_b.json -> "
        "prefabs/cycle_a.json (expected templates not to contain themselves)",
        "prefabs/cycle_a.json: /children/0/prefab: prefab 'cycle_b' could not be loaded (see "
        "prefabs/cycle_b.json)",
        "prefabs/malformed.json: /: malformed JSON at line 2, column 9: syntax error while parsing value - "
        "unexpected "
        "'}'; expected '[', '{', or a literal",
        "resources/dangling.json: /components/EveryKind/head: dangling reference @Nope: no object 'Nope' "
        "under 'D' "
        "(expected a child of that name)",
        "scenes/Broken.json: /objects/0/prefab: prefab 'bad_field' could not be loaded (see "
        "prefabs/bad_field.json)",
        "scenes/Broken.json: /objects/1/tag: unknown tag 'Nope' (expected one of the tags of physics.json)",
        "scenes/build.json: /scenes/1: unknown scene 'Missing' (expected a file scenes/Missing.json)",
        "content check: " + dir + ": 9 problems",
    };
    EXPECT_EQ(linesOf(out.str()), expected);
    // The result counts problems, not printed lines: the report has ten lines, and the last is the
    // summary.
    EXPECT_EQ(n, 9);
}

// A folder that is not there counts as one problem and comes back as a result of 1, through the
// same report as faults inside a folder.
TEST(ContentCheck, MissingFolderIsOneProblem) {
    std::ostringstream out;
    EXPECT_EQ(runContentCheck("/nonexistent/content", out), 1);
    EXPECT_EQ(linesOf(out.str())[0], "/nonexistent/content: /: not a folder (expected a content folder with "
                                     "physics.json, scenes/, prefabs/ and resources/)");
}

// One engine goes through both halves: it first loads a good scene, then is asked for a broken
// one. The second half relies on the first, since the scene that must survive is the one loaded
// there.
TEST(SceneSources, ContentScenesLoadByNameAndABrokenOneKeepsTheCurrentScene) {
    const auto before = contentDir();
    Engine engine;
    // Must come before the registration, which is passed no folder and so works from the current
    // content folder.
    setContentDir(assettest::fixtureDir("good"));
    EXPECT_EQ(registerContentScenes(engine.scenes()), 2);
    EXPECT_EQ(engine.scenes().buildList(), (std::vector<std::string>{"Good", "Other"}));
    engine.scenes().load(0);
    engine.frame();
    EXPECT_EQ(engine.scenes().activeName(), "Good");
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 0);
    // This object stands for the scene's contents. It is looked up again after the failed load, to
    // show that the objects survived and not only the scene's name.
    ASSERT_NE(engine.find("Enemy (2)"), nullptr);
    EXPECT_TRUE(engine.activeScene().isLive());

    // A scene whose file went bad since it was registered: reported, and the game stays put.
    setContentDir(assettest::fixtureDir("broken"));
    // Registers from the folder just set, so that "Broken" can be asked for by name while "Good"
    // is still the active scene.
    registerContentScenes(engine.scenes());
    // Has to exist before the load and the frame, or the problem they log would not be captured.
    log::LogCapture capture;
    engine.scenes().load("Broken");
    engine.frame();
    EXPECT_EQ(engine.scenes().activeName(), "Good");
    EXPECT_NE(engine.find("Enemy (2)"), nullptr);
    EXPECT_TRUE(capture.contains("scenes/Broken.json: /objects/1/tag: unknown tag 'Nope'"));
    // The library is a single shared instance, so what it holds from the fixture folders is
    // dropped before the old content folder is put back for later tests.
    PrefabLibrary::instance().clear();
    setContentDir(before);
}

// Each row is a document with a fault and the line it must produce, in the form file, place,
// problem. The place leads to the exact entry: with "A" listed twice it is /layers/2, the repeat,
// not the first use at 1.
TEST(PhysicsSettingsFile, BadSettingsGiveThePlaceAndTheProblem) {
    struct Case {
        const char* doc;
        const char* expected;
    };
    // The two gravity rows fail differently but read the same: "down" is no number, while -1e39 is
    // valid JSON but beyond the range of a float (about 3.4e38). The end of the message gives only
    // the JSON kind of the value, hence "got an array".
    const Case cases[] = {
        {R"([])",
         "physics.json: /: expected an object with layers, ignore, tags, gravity, velocityIterations and "
         "positionIterations, got an array"},
        {R"({"layers": ["Player1"], "tags": ["Untagged"]})",
         "physics.json: /layers/0: expected \"Default\" as the first layer"},
        {R"({"layers": ["Default", "A", "A"], "tags": ["Untagged"]})",
         "physics.json: /layers/2: duplicate layer 'A' (expected each name once)"},
        {R"({"layers": ["Default"], "tags": ["Player"]})",
         "physics.json: /tags: missing the tag \"Untagged\" (expected in every tag list)"},
        {R"({"layers": ["Default"], "tags": ["Untagged", ""]})",
         "physics.json: /tags/1: expected a tag name (a non-empty string), got \"\""},
        {R"({"layers": ["Default"], "tags": ["Untagged"], "ignore": [["Default"]]})",
         "physics.json: /ignore/0: expected a pair of layer names [\"A\", \"B\"], got an array"},
        {R"({"layers": ["Default"], "tags": ["Untagged"], "gravity": [0, "down"]})",
         "physics.json: /gravity: expected [x, y] in m/s², got an array"},
        {R"({"layers": ["Default"], "tags": ["Untagged"], "gravity": [0, -1e39]})",
         "physics.json: /gravity: expected [x, y] in m/s², got an array"},
        {R"({"layers": ["Default"], "tags": ["Untagged"], "velocityIterations": 0})",
         "physics.json: /velocityIterations: expected an int from 1 to 100, got 0"},
        {R"({"layers": ["Default"], "tags": ["Untagged"], "gravty": [0, -9.81]})",
         "physics.json: /gravty: unknown key (expected one of: gravity, ignore, layers, positionIterations, "
         "tags, triggerPartners, velocityIterations)"},
        {R"({"layers": ["Default"], "tags": ["Untagged"], "triggerPartners": {"ZONE": ["Untagged"]}})",
         "physics.json: /triggerPartners/ZONE: unknown tag 'ZONE' (expected one of \"tags\")"},
        {R"({"layers": ["Default"], "tags": ["Untagged", "ZONE"], "triggerPartners": {"ZONE": ["FIST"]}})",
         "physics.json: /triggerPartners/ZONE/0: unknown tag 'FIST' (expected one of \"tags\")"},
        {R"({"layers": ["Default"], "tags": ["Untagged", "ZONE"], "triggerPartners": {"ZONE": []}})",
         "physics.json: /triggerPartners/ZONE: expected a non-empty array of tag names, got an array"},
        {R"({"tags": ["Untagged"]})",
         "physics.json: /: missing \"layers\" (expected an array of layer names)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        ContentProblems problems;
        parsePhysicsSettings(nlohmann::ordered_json::parse(c.doc), "physics.json", problems);
        // Stops the test here when nothing was reported, because the next line reads the first
        // entry.
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems.lines()[0], c.expected);
    }
    // "Default" plus L1 to L32 makes 33 names, one more than allowed. The list stays open here,
    // and the closing "]}" is added when the text is parsed.
    std::string many = R"({"tags": ["Untagged"], "layers": ["Default")";
    for (int i = 1; i < 33; ++i)
        many += ", \"L" + std::to_string(i) + "\"";
    ContentProblems problems;
    auto s = parsePhysicsSettings(nlohmann::ordered_json::parse(many + "]}"), "physics.json", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems.lines()[0], "physics.json: /layers: too many layers: 33 (expected at most 32)");
    // Unnamed slots keep later layers at their numbers and are never found by name.
    problems = {};
    s = parsePhysicsSettings(
        nlohmann::ordered_json::parse(R"({"layers": ["Default", "", "Water"], "tags": ["Untagged"]})"),
        "physics.json", problems);
    // The result is tested before it is dereferenced below.
    ASSERT_TRUE(s);
    EXPECT_TRUE(problems.empty()) << problems.lines()[0];
    EXPECT_EQ(s->layerIndex("Water"), 2);
    EXPECT_EQ(s->layerIndex(""), -1);
}
