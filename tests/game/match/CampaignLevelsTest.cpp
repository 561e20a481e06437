// Every campaign level of the shipped content loads, starts through its start button and fights
// for a few seconds with the bot, with every body inside the arena's walls.
#include "engine/core/ContentDir.h"
#include "game/match/MatchRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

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

INSTANTIATE_TEST_SUITE_P(Shipped, CampaignLevel, ::testing::ValuesIn(campaignScenes()),
                         [](const auto& info) { return info.param; });

} // namespace
