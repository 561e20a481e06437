// The golden replays (tests/replays, recorded by tools/record_golden_replays.sh from real play:
// the autoplay bot in the Arena, the Armory, endless mode and a two-player arena, and the chaser
// taking the rewarded revive) play back to the very world they recorded, with the same outcome
// line as the match that made them. A change that alters play fails here until the replays are
// recorded again, so the change shows in review as changed files.
#include "engine/core/Log.h"
#include "engine/replay/ReplayFile.h"
#include "game/match/MatchReplay.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

std::filesystem::path goldenDir() { return std::filesystem::path(RAGFIGHT_TEST_DIR) / "replays"; }

std::vector<std::string> goldenNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(goldenDir()))
        if (e.path().extension() == ".rfrp") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class GoldenReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenReplay, PlaysBackToTheWorldItRecordedWithTheSameOutcome) {
    const std::filesystem::path path = goldenDir() / (GetParam() + ".rfrp");
    std::string error;
    const auto file = engine::replay::File::load(path, error);
    ASSERT_TRUE(file) << error;
    const MatchResult r = MatchReplay::playBack(*file, MatchRunOptions{});
    ASSERT_TRUE(r.ok) << r.error;
    // Another build or other content may still play the same: the hashes decide.
    EXPECT_EQ(r.frames, static_cast<int64_t>(file->header.frames));
    EXPECT_EQ(r.partedAtFrame, 0u) << GetParam() << " parted at frame " << r.partedAtFrame << " ("
                                   << r.partedBecause << "): if the change is meant to alter play, record "
                                   << "the golden replays again with tools/record_golden_replays.sh";

    std::ifstream in(goldenDir() / (GetParam() + ".json"));
    nlohmann::json recorded = nlohmann::json::parse(in);
    nlohmann::json replayed = nlohmann::json::parse(r.toJsonLine());
    for (const char* k : {"verified", "partedAtFrame", "partedBecause", "warning"}) replayed.erase(k);
    // The line learns of a revive from the one who pressed it, who is not there in playback.
    recorded.erase("revived");
    replayed.erase("revived");
    EXPECT_EQ(replayed, recorded);
}

INSTANTIATE_TEST_SUITE_P(Recorded, GoldenReplay, ::testing::ValuesIn(goldenNames()),
                         [](const auto& info) { return info.param; });

TEST(GoldenReplays, CoverTheArenaAWeaponLevelEndlessAndTwoPlayers) {
    std::set<std::string> scenes;
    for (const std::string& name : goldenNames()) {
        std::string error;
        const auto file = engine::replay::File::load(goldenDir() / (name + ".rfrp"), error);
        ASSERT_TRUE(file) << error;
        scenes.insert(file->header.scene);
    }
    for (const char* scene : {"Arena", "Armory", "EndlessMode", "2 Player"}) EXPECT_TRUE(scenes.count(scene)) << scene;
}

} // namespace
