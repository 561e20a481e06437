#pragma once
// The hands of a player who is not there (headless runs, benchmarks, demo matches): presses the
// same buttons a player would, by their object paths. It starts the match from the mission
// panel (closing the tutorial first when it shows), and on a loss it can take the rewarded revive once. The
// fighter itself is steered by the autoplay bot.
#include "engine/core/Component.h"

#include <string>

class MatchAutopilot : public engine::Component {
    ENGINE_COMPONENT(MatchAutopilot)
public:
    void reflect(engine::Fields& f) override;
    void update() override;

    /// The mission panel's start button of the match rig.
    std::string startButton = "/GUIManager/CanvasPanels/MissionPanel/Card/BtnStart";
    /// The tutorial's close button (the tutorial covers the mission panel on a first match).
    std::string tutorialDoneButton = "/canvasTutorial/Card/BtnDone";
    /// The loss page's revive button.
    std::string reviveButton = "/GUIManager/CanvasPanels/EndPanel/Card/Normal/TitleLose/BtnRevive";
    /// Take the revive once when the loss page opens.
    bool reviveOnLoss = false;

    bool started = false; ///< the start button was pressed
    bool revived = false; ///< the revive button was pressed
};
