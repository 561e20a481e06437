// `ragfight check`'s rule for match rigs: a match controller names its panels and fade, and the
// camera components sit on a camera.
#include "engine/assets/ContentRules.h"
#include "engine/assets/Documents.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::vector<std::string> problemsOf(const char* text) {
    engine::Engine eng;
    engine::Scene scene("t", -1);
    engine::ContentProblems problems;
    engine::GameObject* root =
        engine::buildPrefabDocument(nlohmann::json::parse(text), "rig.json", scene, problems);
    EXPECT_TRUE(root) << (problems.lines().empty() ? "" : problems.lines().front());
    if (root) engine::ContentRules::run(*root, {"rig.json", ""}, problems);
    return problems.lines();
}

bool mentions(const std::vector<std::string>& lines, const std::string& what) {
    for (const auto& l : lines)
        if (l.find(what) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(MatchRigCheck, NamesEachMissingPieceOfTheController) {
    const auto lines = problemsOf(R"({"name": "GUIManager", "components": {"GUIManager": {}},
        "children": [{"name": "Cam", "components": {"CameraScript": {}, "SlowMotionScript": {}}}]})");
    EXPECT_TRUE(
        mentions(lines, "/components/GUIManager/endGameScript: the match controller has no end panel"));
    EXPECT_TRUE(mentions(lines, "pauseGameScript"));
    EXPECT_TRUE(mentions(lines, "fadeScript"));
    EXPECT_TRUE(mentions(lines, "MissionPanel"));
    EXPECT_TRUE(mentions(lines, "CameraScript is not on a camera"));
    EXPECT_TRUE(mentions(lines, "SlowMotionScript is not on a camera"));
    EXPECT_TRUE(mentions(lines, "rig.json"));
}

TEST(MatchRigCheck, EndlessAndTwoPlayerScenesNeedNoMissionPanel) {
    const auto lines =
        problemsOf(R"({"name": "GUIManager", "components": {"GUIManager": {"EndlessMode": true}}})");
    EXPECT_FALSE(mentions(lines, "MissionPanel"));
    EXPECT_TRUE(mentions(lines, "endGameScript"));
}

TEST(MatchRigCheck, ARoundLimitOutsideItsRangeIsRefusedWithItsPlace) {
    struct Case {
        const char* seconds;
        bool ok;
    };
    // A round from half a minute to the longest fight the game allows, two and a half minutes.
    const Case cases[] = {{"120", true}, {"30", true}, {"150", true}, {"151", false}, {"5", false}, {"-1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const std::string doc = std::string(R"({"name": "GUIManager", "components": {"RoundLimit": {"seconds": )") +
                                c.seconds + "}}}";
        engine::Engine eng;
        engine::Scene scene("t", -1);
        engine::ContentProblems problems;
        const bool built = engine::buildPrefabDocument(nlohmann::json::parse(doc), "rig.json", scene, problems);
        EXPECT_EQ(built, c.ok);
        if (!c.ok) {
            EXPECT_TRUE(mentions(problems.lines(), "/components/RoundLimit/seconds"))
                << (problems.lines().empty() ? "(no problem)" : problems.lines().front());
        }
    }
}
