#pragma once
// The two-player arena's own pause and end panels.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Text;
}
class GUIManager;

class SoloModeManager : public engine::Component {
    ENGINE_COMPONENT(SoloModeManager)
public:
    static inline engine::Ref<SoloModeManager> Instance;

    void reflect(engine::Fields& f) override;
    void start() override;

    engine::Ref<GUIManager> guiMan;
    engine::Ref<engine::GameObject> SoloModeEndgame;
    engine::Ref<engine::GameObject> SoloModePauseGame;
    engine::Ref<engine::GameObject> CanvasPlayer2;
    engine::Ref<engine::Text> txtTitle;

    /// The match controller paused the match: the two-player pause panel, without the second
    /// player's controls.
    void clickPause();
    /// The match is over; `numberPlayer` ("1" or "2") won.
    void _OnEndGame(std::string numberPlayer);
    /// The round ran out of time with nothing between the players.
    void _OnDraw();
    void click_Resume();
    void click_Menu();
    void click_Retry();
    void click_Reset();

private:
    void showEnd(const std::string& title);
};
