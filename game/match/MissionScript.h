#pragma once
// One mission line on a mission list: its text and its tick.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Text;
}
class CompleteMissionScript;

class MissionScript : public engine::Component {
    ENGINE_COMPONENT(MissionScript)
public:
    void reflect(engine::Fields& f) override;

    engine::Ref<engine::Text> txtMission;
    engine::Ref<CompleteMissionScript> completedMission;

    void setInfo(const std::string& text);
    void setState(bool state);
};
