#pragma once
// The three missions of a campaign level and one mission's record.
#include <string>

enum class MISSION { KILL_ALL = 0, DO_NOT_USE_BOOSTER = 1, HEALTH_LEFT = 2, COMPLETE_IN = 3 };

/// One mission line: its text, whether it was completed in an earlier play, and its threshold
/// (0 for the first two missions, the health percentage or the seconds for the third).
struct MissionConfig {
    std::string text;
    bool state = false;
    float special = 0;
};
