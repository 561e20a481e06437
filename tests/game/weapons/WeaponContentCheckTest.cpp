// `ragfight check` on weapon content: a weapon without its hand joint, an axe without its blade
// and a bullet pool without bullets are each reported with the file and the place; the game's
// own weapons pass.
#include "engine/assets/ContentCheck.h"
#include "engine/core/ContentDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Runs the content check on a scratch copy of the default content, first as it stands and then
// with two faulty prefabs and a faulty scene added. The first run must find no problems, so
// whatever the second reports comes from the added files. The report is split into lines, and each
// expected message must match a whole line.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}
} // namespace

TEST(WeaponContentCheck, BrokenWeaponsAndAnEmptyPoolAreReportedWithFileAndPlace) {
    // The process id keeps test runs going on at the same time out of each other's copies.
    const fs::path copy = fs::temp_directory_path() / ("ragfight-weapon-check-" + std::to_string(::getpid()));
    // Clears a leftover folder of the same name, so that old broken files cannot spoil the first
    // run.
    fs::remove_all(copy);
    fs::copy(engine::defaultContentDir(), copy, fs::copy_options::recursive);
    std::ostringstream clean;
    ASSERT_EQ(engine::runContentCheck(copy, clean), 0) << clean.str();

    write(copy / "prefabs/weapons/zz_loose.json", R"({"name": "Loose", "tag": "Weapon_Stick",
        "components": {"Rigidbody2D": {}, "BoxCollider2D": {}, "TypeAttack": {"typeAttack": "SWORD"},
                       "StickWeaponScript": {}}})");
    // The axe has its joint and even a child, but the child is called "Blade", so only the name
    // check can fail.
    write(copy / "prefabs/weapons/zz_axe.json", R"({"name": "Axe", "tag": "Weapon_Stick",
        "components": {"Rigidbody2D": {}, "BoxCollider2D": {}, "FixedJoint2D": {},
                       "TypeAttack": {"typeAttack": "AXE"}, "StickWeaponScript": {}},
        "children": [{"name": "Blade"}]})");
    // The camera takes index 0, which puts the pool at /objects/1 in the reported path.
    write(copy / "scenes/ZzEmptyPool.json", R"({"objects": [{"name": "Camera"},
        {"prefab": "weapons/bullet_pool", "set": {"BulletPoolingManager.numberBullet": 0}}]})");
    std::ostringstream out;
    const int problems = engine::runContentCheck(copy, out);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    // Adjacent literals join, so the six pieces make three messages.
    for (const std::string expected : {
             "prefabs/weapons/zz_loose.json: /components/StickWeaponScript: a weapon needs a FixedJoint2D on "
             "the same object: its hand anchor",
             "prefabs/weapons/zz_axe.json: /components/StickWeaponScript: an axe needs its blade child named "
             "\"AxeCollider\"",
             "scenes/ZzEmptyPool.json: /objects/1/components/BulletPoolingManager/numberBullet: the pool needs "
             "at least 1 bullet (got 0)",
         })
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected << "\n" << out.str();
    // The exact count also catches extra or repeated reports, which the search above would let
    // through.
    EXPECT_EQ(problems, 3) << out.str();
    fs::remove_all(copy);
}
