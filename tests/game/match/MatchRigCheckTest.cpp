// `ragfight check`'s rule for match rigs: a match controller names its panels and fade, and the
// camera components sit on a camera.
#include "engine/assets/ContentRules.h"
#include "engine/assets/Documents.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Builds the JSON text as a prefab in a throwaway engine and scene, then runs the content rules on
// the result. Both steps write to the same collector, so the returned lines can hold build
// problems as well as rule problems. The lines are returned by value because the collector dies
// with this call.
std::vector<std::string> problemsOf(const char* text) {
    engine::Engine eng;
    engine::Scene scene("t", -1);
    engine::ContentProblems problems;
    engine::GameObject* root =
        engine::buildPrefabDocument(nlohmann::json::parse(text), "rig.json", scene, problems);
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed build is only
    // recorded here and the next line keeps the null root from being dereferenced.
    EXPECT_TRUE(root) << (problems.lines().empty() ? "" : problems.lines().front());
    if (root) engine::ContentRules::run(*root, {"rig.json", ""}, problems);
    return problems.lines();
}

// Matches a fragment anywhere in a line, so a test can pin just a field name or a whole path with
// its message. An empty list gives false, which means an EXPECT_FALSE on it also passes when
// nothing was reported at all.
bool mentions(const std::vector<std::string>& lines, const std::string& what) {
    for (const auto& l : lines)
        if (l.find(what) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(MatchRigCheck, NamesEachMissingPieceOfTheController) {
    // The controller has no fields set and the child carries both camera components without a
    // camera, so one run has to report all of these problems together instead of stopping at the
    // first.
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
    // Shows that the controller's rule did run on this rig, so the missing MissionPanel line above
    // is not just the result of an empty list.
    EXPECT_TRUE(mentions(lines, "endGameScript"));
}

TEST(MatchRigCheck, ARoundLimitOutsideItsRangeIsRefusedWithItsPlace) {
    struct Case {
        const char* seconds;
        bool ok;
    };
    // A round from half a minute to the longest fight the game allows, two and a half minutes.
    const Case cases[] = {{"120", true}, {"30", true}, {"150", true}, {"151", false}, {"5", false}, {"-1", false}};
    // 30 and 150 pass while 151 fails, so both ends of the range are inclusive.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The text is spliced in unquoted so that it parses as a JSON number: "151" gives
        // {"seconds": 151}.
        const std::string doc = std::string(R"({"name": "GUIManager", "components": {"RoundLimit": {"seconds": )") +
                                c.seconds + "}}}";
        // A fresh collector for each case keeps the problem reported for 151 from satisfying the
        // check for 5.
        engine::Engine eng;
        engine::Scene scene("t", -1);
        engine::ContentProblems problems;
        // The content rules are not run here: the build itself has to refuse the value by
        // returning null, which becomes false.
        const bool built = engine::buildPrefabDocument(nlohmann::json::parse(doc), "rig.json", scene, problems);
        EXPECT_EQ(built, c.ok);
        if (!c.ok) {
            EXPECT_TRUE(mentions(problems.lines(), "/components/RoundLimit/seconds"))
                << (problems.lines().empty() ? "(no problem)" : problems.lines().front());
        }
    }
}

// A match rig whose joystick references are unset would leave the stored side out of its fights:
// the check names each one, on the controller and on its HUD (and, with a second player's
// controls, the second player's layouts); the HUD's clock names its caption.
TEST(MatchRigCheck, NamesAMatchRigWhoseJoystickReferencesAreUnset) {
    // CanvasPlayerSecond is set so that the second player's two layouts are expected as well.
    const auto lines = problemsOf(R"({"name": "GUIManager", "components": {"GUIManager": {}},
        "children": [{"name": "CanvasHUD",
                      "components": {"GUIScreenSpace": {"txtTime": "@CanvasHUD/txtTime",
                                                        "CanvasPlayerSecond": "@CanvasHUD/Second"}},
                      "children": [{"name": "txtTime", "components": {"Text": {}}},
                                   {"name": "Second"}]}]})");
    // Each entry is compared with a whole line, not a fragment, so a change in path or wording
    // fails here. Neighbouring literals join into one string and only the commas separate the
    // seven entries. The 0 in /children/0 is the position of CanvasHUD in its parent's list. Other
    // problems, such as the unset end panel, may appear too without failing the test.
    for (const char* expected : {
             "rig.json: /components/GUIManager/btnJoyLeft: the match controller has no joystick side mark "
             "for the left-hand layout, so the stored side is never applied (expected a reference in "
             "btnJoyLeft)",
             "rig.json: /components/GUIManager/btnJoyRight: the match controller has no joystick side mark "
             "for the right-hand layout (expected a reference in btnJoyRight)",
             "rig.json: /children/0/components/GUIScreenSpace/canvasJoyLeft: the match HUD has no left-hand "
             "joystick layout (expected a reference in canvasJoyLeft)",
             "rig.json: /children/0/components/GUIScreenSpace/canvasJoyRight: the match HUD has no right-hand "
             "joystick layout (expected a reference in canvasJoyRight)",
             "rig.json: /children/0/components/GUIScreenSpace/secondJoyLeft: the match HUD has no left-hand "
             "joystick layout for the second player (expected a reference in secondJoyLeft)",
             "rig.json: /children/0/components/GUIScreenSpace/secondJoyRight: the match HUD has no right-hand "
             "joystick layout for the second player (expected a reference in secondJoyRight)",
             "rig.json: /children/0/components/GUIScreenSpace/txtTitleTime: the match HUD has no caption for "
             "its clock, which endless mode turns into the kill count's (expected a reference in "
             "txtTitleTime)",
         })
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
}
