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

TEST(MatchRigCheck, ARoundLimitMustBeInRangeAndOutlastTheTimeMission) {
    struct Case {
        const char* what;
        const char* limit;   ///< the RoundLimit component's fields
        const char* mission; ///< the MissionManager's fields
        const char* problem; ///< a line must mention this ("" for none about the limit)
    };
    const Case cases[] = {
        {"a time mission shorter than the limit", R"({"seconds": 120})",
         R"({"missC": "COMPLETE_IN", "completeInSeconds": 75})", ""},
        {"a health mission, whatever its numbers", R"({"seconds": 60})",
         R"({"missC": "HEALTH_LEFT", "completeInSeconds": 90})", ""},
        {"a time mission as long as the limit", R"({"seconds": 90})",
         R"({"missC": "COMPLETE_IN", "completeInSeconds": 90})",
         "/components/MissionManager/completeInSeconds: the time mission (90 s) is not shorter than "
         "the round limit (90 s, /components/RoundLimit/seconds)"},
        {"a limit over the longest round", R"({"seconds": 200})", R"({})", "seconds"},
        {"a limit too short for a fight", R"({"seconds": 5})", R"({})", "seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string doc = std::string(R"({"name": "GUIManager", "components": {"GUIManager": {"EndlessMode": true}, "RoundLimit": )") +
                                c.limit + R"(}, "children": [{"name": "Missions", "components": {"MissionManager": )" +
                                c.mission + "}}]}";
        engine::Engine eng;
        engine::Scene scene("t", -1);
        engine::ContentProblems problems;
        engine::GameObject* root = engine::buildPrefabDocument(nlohmann::json::parse(doc), "rig.json", scene, problems);
        if (root) engine::ContentRules::run(*root, {"rig.json", ""}, problems);
        const auto& lines = problems.lines();
        bool aboutLimit = false;
        for (const auto& l : lines)
            if (l.find("RoundLimit") != std::string::npos || l.find("completeInSeconds") != std::string::npos)
                aboutLimit = true;
        if (*c.problem == 0) {
            EXPECT_FALSE(aboutLimit) << (lines.empty() ? "" : lines.front());
        } else {
            EXPECT_TRUE(mentions(lines, c.problem)) << (lines.empty() ? "(no problem)" : lines.back());
            EXPECT_TRUE(mentions(lines, "rig.json"));
        }
    }
}
