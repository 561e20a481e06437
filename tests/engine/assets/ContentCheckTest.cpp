// The content check over small fixture folders: a clean one, and one with a deliberate fault
// in each kind of file.
#include "AssetTestComponents.h"

#include "engine/assets/ContentCheck.h"
#include "engine/assets/ContentDir.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SceneDocuments.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace engine;

namespace {
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}
} // namespace

TEST(ContentCheck, CleanFolderHasNoProblemsAndRestoresTheContentFolder) {
    const auto before = contentDir();
    std::ostringstream out;
    const std::string dir = assettest::fixtureDir("good");
    EXPECT_EQ(runContentCheck(dir, out), 0) << out.str();
    EXPECT_EQ(out.str(), "content check: " + dir + ": OK (5 templates, 2 scenes)\n");
    EXPECT_EQ(contentDir(), before);
}

TEST(ContentCheck, BrokenFolderListsOneLinePerProblem) {
    std::ostringstream out;
    const std::string dir = assettest::fixtureDir("broken");
    const int n = runContentCheck(dir, out);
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
    EXPECT_EQ(n, 9);
}

TEST(ContentCheck, MissingFolderIsOneProblem) {
    std::ostringstream out;
    EXPECT_EQ(runContentCheck("/nonexistent/content", out), 1);
    EXPECT_EQ(linesOf(out.str())[0], "/nonexistent/content: /: not a folder (expected a content folder with "
                                     "physics.json, scenes/, prefabs/ and resources/)");
}

TEST(SceneSources, ContentScenesLoadByNameAndABrokenOneKeepsTheCurrentScene) {
    const auto before = contentDir();
    Engine engine;
    setContentDir(assettest::fixtureDir("good"));
    EXPECT_EQ(registerContentScenes(engine.scenes()), 2);
    EXPECT_EQ(engine.scenes().buildList(), (std::vector<std::string>{"Good", "Other"}));
    engine.scenes().load(0);
    engine.frame();
    EXPECT_EQ(engine.scenes().activeName(), "Good");
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 0);
    ASSERT_NE(engine.find("Enemy (2)"), nullptr);
    EXPECT_TRUE(engine.activeScene().isLive());

    // A scene whose file went bad since it was registered: reported, and the game stays put.
    setContentDir(assettest::fixtureDir("broken"));
    registerContentScenes(engine.scenes());
    log::LogCapture capture;
    engine.scenes().load("Broken");
    engine.frame();
    EXPECT_EQ(engine.scenes().activeName(), "Good");
    EXPECT_NE(engine.find("Enemy (2)"), nullptr);
    EXPECT_TRUE(capture.contains("scenes/Broken.json: /objects/1/tag: unknown tag 'Nope'"));
    PrefabLibrary::instance().clear();
    setContentDir(before);
}
