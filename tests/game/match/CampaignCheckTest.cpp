// `ragfight check`'s campaign rule on a copy of the real content with a few bad levels added:
// the name pattern, the catalogue's modes and level counts, the missions' numbers, the starting
// points inside the walls, the enemies' own layers, the wave spawner's templates and points,
// and a prefab that does not exist (the engine's own check).
#include "engine/assets/ContentCheck.h"
#include "engine/core/ContentDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The layer is written both on the object and in its SetupScript, and the two must agree.
// EnemyMovement is added here because the bare prefab has none, which the wave template case below
// relies on.
json enemy(const char* layer, json at) {
    return {{"prefab", "fighters/enemy_basic"},
            {"position", at},
            {"layer", layer},
            {"set", {{"SetupScript.fix_nameOfLayer", layer}}},
            {"components", {{"EnemyMovement", {{"movement", "@"}}}}}};
}

/// A small level: the rig with a time mission of `seconds`, the room, the player and one enemy.
json level(float seconds = 40) {
    // The order matters, because the test edits objects by index: 0 rig, 1 EnemiesManager, 2 room,
    // 3 player, 4 enemy. Whatever a case appends starts at 5. The default of 40 seconds lies
    // within the 10 to 600 the check accepts.
    return {{"objects",
             {{{"prefab", "match/level_rig"},
               {"set",
                {{"Missions:MissionManager.missC", "COMPLETE_IN"},
                 {"Missions:MissionManager.completeInSeconds", seconds}}}},
              {{"name", "EnemiesManager"}, {"components", {{"EnemiesManager", json::object()}}}},
              {{"prefab", "arena/room"}},
              {{"prefab", "fighters/player"},
               {"name", "Player"},
               {"position", {-12, -3}},
               {"components", {{"PlayerMovement", {{"movement", "@"}}}}}},
              enemy("Enemy1", {6, -3})}}};
}

void write(const fs::path& file, const json& doc) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the check reads it. A level of the same name in the copy is overwritten.
    std::ofstream(file) << doc.dump(1);
}

} // namespace

// Each level written here starts from the good one and is spoiled in its own way. The check then
// runs once over the whole folder, and its report is searched for the line each fault should give.
TEST(CampaignCheck, BadLevelsAreNamedWithTheirPlaceAndProblem) {
    // The process id keeps runs going on at the same time out of each other's folder. Anything
    // left under the same name is removed before copying.
    const fs::path copy =
        fs::temp_directory_path() / ("ragfight-campaign-check-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(engine::defaultContentDir(), copy, fs::copy_options::recursive);
    const fs::path scenes = copy / "scenes";

    // The next four files hold the unchanged good level, so only the file name can be at fault.
    write(scenes / "Classic_04.json", level());
    write(scenes / "Nomode_1.json", level());
    write(scenes / "Classic_99.json", level());
    write(scenes / "Classic_x.json", level());
    // 2 seconds is below the 10 the time mission needs at least.
    write(scenes / "Classic_2.json", level(2));
    {
        json doc = level();
        // Assigning the whole set drops the time mission's values as well, so only the health
        // mission is left, asking for 150 per cent where 95 is the most allowed.
        doc["objects"][0]["set"] = {{"Missions:MissionManager.missC", "HEALTH_LEFT"},
                                    {"Missions:MissionManager.rate_health_left", 150}};
        write(scenes / "Classic_3.json", doc);
    }
    {
        json doc = level();
        doc["objects"][4]["position"] = {40, -3}; // beyond the right wall
        // The sword becomes object 5 and the second enemy object 6. The expected lines name these
        // places, so the order of the two appends matters.
        doc["objects"].push_back({{"prefab", "weapons/sword"}, {"position", {0, -13}}}); // in the floor
        doc["objects"].push_back(enemy("Enemy1", {10, -3})); // the first one's layer
        write(scenes / "Classic_4.json", doc);
    }
    {
        json doc = level();
        doc["objects"][1]["components"]["EnemiesManager"] = {{"SpawnSmooth", true}};
        // The wave becomes object 5 and its spawn point object 6. The first two templates are bad
        // in different ways and the third is good, so the check has to judge each entry
        // separately.
        doc["objects"].push_back(
            {{"name", "Waves"},
             {"components",
              {{"VikingSpawnEnemy",
                {{"enemies", {"fighters/enemy_basic", "fighters/pooled_basic", "fighters/wave_heavy"}},
                 {"maxEnemy", 2},
                 {"posSpawn", {"@/SpawnHigh"}}}}}}});
        doc["objects"].push_back({{"name", "SpawnHigh"}, {"position", {0, 30}}});
        write(scenes / "Boss_3.json", doc);
    }
    {
        json doc = level();
        doc["objects"].erase(0); // no rig, so no missions
        write(scenes / "Classic_5.json", doc);
    }
    {
        json doc = level();
        doc["objects"].push_back({{"prefab", "arena/no_such_piece"}});
        write(scenes / "Classic_6.json", doc);
    }
    {
        json doc = level();
        doc["objects"].erase(3); // no player
        write(scenes / "Classic_7.json", doc);
    }
    {
        json doc = level();
        // With the only enemy gone and no wave added, nothing is left to beat. The EnemiesManager
        // object alone does not count as an enemy.
        doc["objects"].erase(4); // no enemy and no wave
        write(scenes / "Classic_8.json", doc);
    }

    std::ostringstream out;
    // The return value only has to be above zero. Which problems were found is read from the text.
    EXPECT_GT(engine::runContentCheck(copy, out), 0);
    const std::string text = out.str();
    // The first string labels a failure, the second is the piece of the report to look for. Some
    // pieces stop early on purpose: the time mission's place ends at the rig's children, so the
    // test does not depend on the child's index, and the missing prefab is looked for as two
    // separate pieces.
    struct Expect {
        const char* what;
        const char* line;
    } expected[] = {
        {"leading zero",
         "scenes/Classic_04.json: /: level number '04' (expected 1 to 9999 without leading zeros)"},
        {"mode not in the catalogue",
         "scenes/Nomode_1.json: /: level of mode 'Nomode', which is not in the catalogue"},
        {"past maxLevel", "scenes/Classic_99.json: /: level 99 of mode 'Classic' is past its maxLevel 15"},
        {"not a level name", "scenes/Classic_x.json: /: a campaign level is named <mode key>_<level>"},
        {"time mission", "scenes/Classic_2.json: /objects/0/children/"},
        {"time mission number", "completeInSeconds: the time mission gives 2.0 seconds (expected 10 to 600)"},
        {"health mission",
         "rate_health_left: the health mission asks for 150.0 per cent left (expected 1 to 95)"},
        {"fighter outside", "scenes/Classic_4.json: /objects/4/position: fighter 'Enemy' at (40.0, -3.0) is "
                            "outside the arena"},
        {"weapon in a wall",
         "scenes/Classic_4.json: /objects/5/position: weapon 'Sword' at (0.0, -13.0) is inside "
         "the arena piece 'Ground'"},
        {"shared layer", "scenes/Classic_4.json: /objects/6/layer: enemy 'Enemy' shares layer 'Enemy1' with "
                         "'Enemy'"},
        {"template without AI", "scenes/Boss_3.json: /objects/5/components/VikingSpawnEnemy/enemies/0: wave "
                                "template 'fighters/enemy_basic' has no EnemyMovement"},
        {"endless copy",
         "scenes/Boss_3.json: /objects/5/components/VikingSpawnEnemy/enemies/1: wave template "
         "'fighters/pooled_basic' is an endless-mode copy"},
        {"spawn point outside",
         "scenes/Boss_3.json: /objects/6/position: spawn point 'SpawnHigh' at (0.0, 30.0) "
         "is outside the arena"},
        {"no missions", "scenes/Classic_5.json: /: a campaign level has no missions"},
        {"missing prefab", "scenes/Classic_6.json"},
        {"missing prefab named", "arena/no_such_piece"},
        {"no player", "scenes/Classic_7.json: /: a level has no player (expected a fighter tagged "
                      "\"Player\", e.g. fighters/player): it could never be played or end"},
        {"no enemies", "scenes/Classic_8.json: /: a level has no enemies (expected a fighter tagged "
                       "\"Enemy\" or a wave of them): it could never be won"},
    };
    // A missing line prints the whole report, so one can see what was said in its place.
    for (const Expect& e : expected)
        EXPECT_NE(text.find(e.line), std::string::npos) << e.what << "\n" << text;
    // From here on the checks guard against false alarms: the good template and an untouched level
    // must not appear at all.
    EXPECT_EQ(text.find("wave_heavy"), std::string::npos) << "a fighter with the enemy AI is a good template";
    EXPECT_EQ(text.find("scenes/Classic_1.json"), std::string::npos) << "the shipped levels pass";
    // Each of the two incomplete levels lacks one side only, so it must not be blamed for missing
    // the other.
    EXPECT_EQ(text.find("scenes/Classic_8.json: /: a level has no player"), std::string::npos);
    EXPECT_EQ(text.find("scenes/Classic_7.json: /: a level has no enemies"), std::string::npos);
    // The checks above are EXPECTs, so the copy is removed even when some of them fail.
    fs::remove_all(copy);
}
