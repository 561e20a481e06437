#pragma once
// The start button of a level's mission panel: the countdown begins and the panel goes.
#include "engine/core/Component.h"

class PanelMission : public engine::Component {
    ENGINE_COMPONENT(PanelMission)
public:
    void reflect(engine::Fields& f) override;
    void clickStart();
};
