// Every campaign level of the shipped content loads, starts through its start button and fights
// for a few seconds with the bot, with every body inside the arena's walls.
#include "engine/core/ContentDir.h"
#include "game/match/MatchRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

std::vector<std::string> campaignScenes() {
    std::vector<std::string> out;
    static const std::regex level(R"(^.+_[0-9]+$)");
    for (const auto& e : std::filesystem::directory_iterator(engine::defaultContentDir() / "scenes")) {
        const std::string name = e.path().stem().string();
        if (e.path().extension() == ".json" && std::regex_match(name, level)) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class CampaignLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(CampaignLevel, LoadsAndFightsForAFewSeconds) {
    MatchRunOptions o;
    o.scene = GetParam();
    o.seed = 1;
    o.autoplay = true;
    o.seconds = 7; // the countdown and a few seconds of fighting
    const MatchResult r = runMatch(o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_LT(r.maxAbsX, 23.f) << "a body left through a wall";
    EXPECT_LT(r.maxAbsY, 20.f) << "a body left through the floor or the ceiling";
}

// Every weapon, every hazard and every enemy kind a level can hold appears in one level at least
// (the endless mode's pooled copies and the bullet, which the guns fire, are not level pieces).
TEST(Campaign, UsesEveryWeaponHazardAndEnemyKind) {
    const auto content = engine::defaultContentDir();
    std::set<std::string> used;
    static const std::regex prefab(R"re("prefab":\s*"([a-z_]+/[a-z_]+)")re");
    static const std::regex wave(R"re("(fighters/[a-z_]+)")re");
    for (const std::string& scene : campaignScenes()) {
        std::ifstream in(content / "scenes" / (scene + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        const std::string doc = text.str();
        for (auto it = std::sregex_iterator(doc.begin(), doc.end(), prefab); it != std::sregex_iterator();
             ++it)
            used.insert((*it)[1]);
        for (auto it = std::sregex_iterator(doc.begin(), doc.end(), wave); it != std::sregex_iterator(); ++it)
            used.insert((*it)[1]);
    }
    struct Kind {
        const char* folder;
        std::set<std::string> notInLevels;
    } kinds[] = {{"weapons", {"bullet", "bullet_pool"}},
                 {"hazards", {}},
                 {"fighters", {"player", "pooled_basic", "pooled_heavy", "pooled_boss"}}};
    for (const Kind& k : kinds)
        for (const auto& e : std::filesystem::directory_iterator(content / "prefabs" / k.folder)) {
            const std::string name = e.path().stem().string();
            if (e.path().extension() != ".json" || k.notInLevels.count(name)) continue;
            EXPECT_TRUE(used.count(std::string(k.folder) + "/" + name))
                << k.folder << "/" << name << " is in no level";
        }
    for (const char* arena : {"arena/room", "arena/low_room", "arena/pit_room", "arena/dip_room", "arena/ledge"})
        EXPECT_TRUE(used.count(arena)) << arena << " is in no level";
}

INSTANTIATE_TEST_SUITE_P(Shipped, CampaignLevel, ::testing::ValuesIn(campaignScenes()),
                         [](const auto& info) { return info.param; });

} // namespace
