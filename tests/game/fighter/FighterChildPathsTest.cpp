// The fighter components that take their fellow parts by name at run time (HealthScript,
// EnemyMovement, AutoCheckOut, SwapColorOnHit) declare those names, so `ragfight check` names a
// fighter whose tree lacks one instead of a fight where the camera, the enemies or a strike
// quietly find nothing.
#include "engine/assets/ContentRules.h"
#include "engine/assets/Documents.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the prefab from `text` and gathers the build's complaints and the rules' complaints in
// one list, in the order they were raised. If the build gives no root, the rules are skipped and
// only the build problems come back. The list is returned by value, so it outlives the local
// engine and scene.
std::vector<std::string> problemsOf(const std::string& text) {
    engine::Engine eng;
    engine::Scene scene("t", -1);
    engine::ContentProblems problems;
    engine::GameObject* root =
        engine::buildPrefabDocument(nlohmann::json::parse(text), "fighter.json", scene, problems);
    // The first build problem is printed on failure, since the caller's comparison alone would not
    // say that the tree was never built.
    EXPECT_TRUE(root) << (problems.lines().empty() ? "" : problems.lines().front());
    if (root) engine::ContentRules::run(*root, {"fighter.json", ""}, problems);
    return problems.lines();
}

} // namespace

// Each case holds a small fighter tree and the exact lines expected for it. An empty list
// therefore demands silence, and one extra or reordered line fails the case.
TEST(FighterChildPaths, AFighterMissingAPartItsComponentsLookUpIsNamed) {
    struct Case {
        const char* what;
        const char* doc;
        std::vector<std::string> problems;
    };
    // One missing child gives one line for each component that looks it up, so the enemy without
    // "CenterPoint" expects two. EnemyMovement comes before HealthScript although the JSON writes
    // them the other way round; nlohmann::json keeps object keys sorted. Near names do not count:
    // "Head" is no "HeadPlayer", "Point" is no "PointForce". The centre's name depends on the
    // side: the player passes with "FollowPoint", while the enemy that has only "FollowPoint" is
    // still reported. In the last tree the right thigh's own "PointForce" does not satisfy the
    // left one.
    const Case cases[] = {
        {"an enemy with its centre point",
         R"j({"name": "Enemy", "components": {"SetupScript": {"nameLayer_body": "Enemy1"}, "HealthScript": {},
                                             "EnemyMovement": {}},
             "children": [{"name": "HeadPlayer"}, {"name": "CenterPoint", "components": {"AutoCheckOut": {}}}]})j",
         {}},
        {"an enemy without its centre point",
         R"j({"name": "Enemy", "components": {"SetupScript": {"nameLayer_body": "Enemy1"}, "HealthScript": {},
                                             "EnemyMovement": {}},
             "children": [{"name": "HeadPlayer"}, {"name": "FollowPoint"}]})j",
         {"fighter.json: /components/EnemyMovement: EnemyMovement looks up \"CenterPoint\" under 'Enemy' at "
          "run time (its own centre, to keep its distance from the player), but 'Enemy' has no child "
          "'CenterPoint' (expected a child at that path)",
          "fighter.json: /components/HealthScript: HealthScript looks up \"CenterPoint\" under 'Enemy' at run "
          "time (the point the camera and the enemies follow), but 'Enemy' has no child 'CenterPoint' "
          "(expected a child at that path)"}},
        {"the player without a head",
         R"j({"name": "Player", "components": {"SetupScript": {"nameLayer_body": "Player"}, "HealthScript": {}},
             "children": [{"name": "Head"}, {"name": "FollowPoint", "components": {"AutoCheckOut": {}}}]})j",
         {"fighter.json: /components/HealthScript: HealthScript looks up \"HeadPlayer\" under 'Player' at run "
          "time (the head, for the death and the health bar), but 'Player' has no child 'HeadPlayer' "
          "(expected a child at that path)",
          "fighter.json: /children/1/components/AutoCheckOut: AutoCheckOut looks up \"HeadPlayer\" beside "
          "'FollowPoint' at run time (the head it rides on while the fighter is dead), but 'Player' has no "
          "child 'HeadPlayer' (expected a child at that path)"}},
        {"a fist without the point its strike pushes from, and a left thigh without its knee point",
         R"j({"name": "Player", "children": [
                {"name": "Fist_Left", "components": {"SwapColorOnHit": {"nameTagAttack": "Attack"}},
                 "children": [{"name": "Point"}]},
                {"name": "1Quad_Nect (1)_2_bot"}, {"name": "3Quad_Leg_Left (1)"},
                {"name": "3Quad_Leg_Right", "children": [{"name": "PointForce"}]},
                {"name": "3Quad_Leg_Left", "components": {"SwapColorOnHit": {"nameTag": "LEG"}}}]})j",
         {"fighter.json: /children/0/components/SwapColorOnHit: SwapColorOnHit looks up \"PointForce\" under "
          "'Fist_Left' at run time (the point its strike pushes from), but 'Fist_Left' has no child "
          "'PointForce' (expected a child at that path)",
          "fighter.json: /children/4/components/SwapColorOnHit: SwapColorOnHit looks up \"PointForce\" under "
          "'3Quad_Leg_Left' at run time (the knee point of the leg spacing), but '3Quad_Leg_Left' has no "
          "child 'PointForce' (expected a child at that path)"}},
    };
    for (const Case& c : cases) {
        // All cases share the assertion below, so the trace is what tells which tree failed.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(problemsOf(c.doc), c.problems);
    }
}
