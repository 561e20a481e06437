#pragma once
// A campaign level's three missions: kill all enemies, use no booster, and either keep enough
// health or win fast. Judged once at the end of the match; each mission met in a won match is
// stored for good, and the number met so far is the level's star value.
#include "engine/core/Component.h"
#include "game/match/MissionConfig.h"

#include <string>
#include <vector>

class LoadInfoMission;

template <> const engine::EnumInfo& engine::enumInfo<MISSION>();

class MissionManager : public engine::Component {
    ENGINE_COMPONENT(MissionManager)
public:
    static inline engine::Ref<MissionManager> Instance;

    void reflect(engine::Fields& f) override;
    void awake() override;

    MISSION missA = MISSION::KILL_ALL;
    MISSION missB = MISSION::DO_NOT_USE_BOOSTER;
    MISSION missC =
        MISSION::HEALTH_LEFT;     ///< HEALTH_LEFT: the health mission; anything else: the time mission
    float rate_health_left = 30;  ///< health mission threshold, percent
    float completeInSeconds = 15; ///< time mission limit, seconds
    MissionConfig missAConfig, missBConfig, missCConfig;
    bool aCur = false, bCur = false, cCur = false; ///< stored as completed before this match
    bool a = false, b = false, c = false;          ///< judged at the end of this match
    std::vector<engine::Ref<LoadInfoMission>> loadInfo;
    bool missC_is_2 = false;
    std::string _nameMode, _nameLevel;

    /// The end of a match: judges the missions, stores what was met on a win, shows the ticks.
    void _setAllMisssion(bool win, const std::string& nameMode, const std::string& nameLevel);
    void checkMissionCompleted(bool win);
    /// Missions met, counting earlier plays: 0 to 3.
    int starCount() const { return (a || aCur) + (b || bCur) + (c || cCur); }

    MissionConfig infoMissionA() const { return missAConfig; }
    MissionConfig infoMissionB() const { return missBConfig; }
    MissionConfig infoMissionC() const { return missCConfig; }

private:
    std::string key(const char* mission) const;
};
