#pragma once
// One on-screen list of a level's three missions (the mission panel's and the end panel's).
#include "engine/core/Component.h"
#include "game/match/MissionConfig.h"

class MissionScript;

class LoadInfoMission : public engine::Component {
    ENGINE_COMPONENT(LoadInfoMission)
public:
    void reflect(engine::Fields& f) override;

    engine::Ref<MissionScript> missA, missB, missC;

    /// Fills the three lines from the mission manager's records: texts and earlier ticks.
    void setInfoAll();
    /// Sets the three ticks; the texts stay.
    void SetCompletedMission(bool stateA, bool stateB, bool stateC);
    void setInfoStart(MissionScript* line, const MissionConfig& config);
};
