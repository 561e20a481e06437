// `ragfight check`'s rule for the game modes' scene pieces, on small fixtures: spawners, mission
// lists and boosters on sale, each problem named with its file and place.
#include "engine/assets/ContentRules.h"
#include "engine/assets/Documents.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns small JSON fixtures into prefab objects, runs the content rules on them and compares the
// problem lines that come out. Building and rule checking write to the same problem list, so a
// fixture that fails to build properly shows up next to the rule results. The first test expects
// one exact complaint for each broken fixture, and the second expects none for a sound one.
std::vector<std::string> problemsOf(const std::string& text) {
    engine::Engine eng;
    engine::Scene scene("t", -1);
    engine::ContentProblems problems;
    // A typo in a fixture's JSON makes the parser throw, so it fails the test as an exception and
    // not as a problem line.
    engine::GameObject* root =
        engine::buildPrefabDocument(nlohmann::json::parse(text), "modes.json", scene, problems);
    // This is an EXPECT because gtest's ASSERT macros need a function returning void. The run
    // therefore goes on after a failed build, which is why the rules below are skipped for a null
    // root.
    EXPECT_TRUE(root) << (problems.lines().empty() ? "" : problems.lines().front());
    if (root) engine::ContentRules::run(*root, {"modes.json", ""}, problems);
    return problems.lines();
}

// Counts lines, not occurrences: a line that holds the text twice still adds 1, because the
// comparison gives 0 or 1.
int countMentions(const std::vector<std::string>& lines, const std::string& what) {
    int n = 0;
    for (const auto& l : lines)
        n += l.find(what) != std::string::npos;
    return n;
}

} // namespace

TEST(ModeContentCheck, NamesEachBrokenModePieceWithFileAndPlace) {
    struct Case {
        const char* what;
        std::string doc;
        std::string expected; ///< part of the one problem line
    };
    // Each fixture is sound except for one fault, so one line is the right answer. In the gravity
    // line case "Low" at y = -2 is accepted and "High" at y = 4 is refused, and the path ends in
    // posSpawn/1 because list places count from 0. The wave spawner fixture leaves maxEnemy out
    // and is reported as 0. Some expected texts stop in mid-sentence, so the rest of the message
    // can change freely.
    const Case cases[] = {
        {"endless scene without a spawn point",
         R"({"name": "E", "components": {"EndlessModeManager": {"enemies": ["fighters/pooled_basic"], "maxEnemy": 2}}})",
         "modes.json: /components/EndlessModeManager/posSpawn: the endless spawner has no spawn point"},
        {"empty enemy pool",
         R"({"name": "E", "components": {"EndlessModeManager": {"posSpawn": ["@P"], "maxEnemy": 3}},
             "children": [{"name": "P", "position": [5, -2]}]})",
         "/components/EndlessModeManager/enemies: the endless spawner has an empty enemy pool"},
        {"pool of size 0",
         R"({"name": "W", "components": {"VikingSpawnEnemy": {"posSpawn": ["@P"], "enemies": ["fighters/pooled_basic"]}},
             "children": [{"name": "P", "position": [5, -2]}]})",
         "/components/VikingSpawnEnemy/maxEnemy: the wave spawner has an empty enemy pool (maxEnemy is 0"},
        {"spawn point above the gravity line",
         R"({"name": "E", "components": {"EndlessModeManager": {"posSpawn": ["@Low", "@High"],
             "enemies": ["fighters/pooled_basic"], "maxEnemy": 1}},
             "children": [{"name": "Low", "position": [-5, -2]}, {"name": "High", "position": [5, 4]}]})",
         "/components/EndlessModeManager/posSpawn/1: spawn point \"High\" is above the gravity line (y = 4"},
        {"mission list without a line",
         R"({"name": "L", "components": {"LoadInfoMission": {"missA": "@A", "missB": "@B"}},
             "children": [{"name": "A", "components": {"MissionScript": {"txtMission": "@A"}, "Text": {}}},
                          {"name": "B", "components": {"MissionScript": {"txtMission": "@B"}, "Text": {}}}]})",
         "/components/LoadInfoMission/missC: the mission list has no line for mission C"},
        {"mission line without its text",
         R"({"name": "L", "components": {"LoadInfoMission": {"missA": "@A", "missB": "@B", "missC": "@C"}},
             "children": [{"name": "A", "components": {"MissionScript": {"txtMission": "@A"}, "Text": {}}},
                          {"name": "B", "components": {"MissionScript": {}}},
                          {"name": "C", "components": {"MissionScript": {"txtMission": "@C"}, "Text": {}}}]})",
         "/children/1/components/MissionScript/txtMission: the line of mission B has no text label"},
        {"booster with a negative price",
         R"({"name": "I", "components": {"Item_Booster": {"key_Booster": "BOOSTER_KILL", "keyUI": "Kill all",
             "price": -5, "txtValue": "@", "btnBuy": "@"}, "Text": {}, "Button": {}}})",
         "modes.json: /components/Item_Booster/price: the booster \"Kill all\" has a negative price (-5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto lines = problemsOf(c.doc);
        // The two checks work together: the size catches an extra problem beside the expected one,
        // and the mention catches a single problem that is the wrong one.
        EXPECT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines.front());
        EXPECT_EQ(countMentions(lines, c.expected), 1) << (lines.empty() ? "no problem" : lines.front());
    }
}

// Holds values at the edge of the rules: a price of 0 passes where -5 is refused, and a spawn
// point at y = 0 is not above the gravity line.
TEST(ModeContentCheck, SoundPiecesPass) {
    const auto lines = problemsOf(R"({"name": "Modes", "children": [
        {"name": "E", "components": {"EndlessModeManager": {"posSpawn": ["@P"], "enemies": ["fighters/pooled_basic"],
            "maxEnemy": 2}}},
        {"name": "P", "position": [18, 0]},
        {"name": "I", "components": {"Item_Booster": {"key_Booster": "BOOSTER_HEALTH", "keyUI": "Health", "price": 0,
            "txtValue": "@I", "btnBuy": "@I"}, "Text": {}, "Button": {}}}]})");
    // The message is built only when the expectation fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(lines.empty()) << lines.front();
}
