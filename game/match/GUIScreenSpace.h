#pragma once
// The in-match HUD. So far only what the fighters' health calls.
#include "engine/core/Component.h"

#include <string>

class GUIScreenSpace : public engine::Component {
    ENGINE_COMPONENT(GUIScreenSpace)
public:
    static inline engine::Ref<GUIScreenSpace> Instance;

    engine::Ref<engine::GameObject> btnPause; ///< the pause button
    engine::Ref<engine::GameObject> GUIPlay;  ///< the in-match controls

    /// Announces the winner of a two-player match ("1" or "2").
    void setTextSoloMode(std::string text) { resultText = "PLAYER " + text + " WIN!"; }
    /// Shows "LOSE!".
    void setTextOnLose() { resultText = "LOSE!"; }
    /// Shows the coin balance.
    void setCoin(int /*coin*/) {}
    /// Shows "WIN!".
    void setTextOnWin() { resultText = "WIN!"; }
    /// Shows `text` as the result banner.
    void setTextOnWin_Lose(std::string text) { resultText = std::move(text); }

    std::string resultText; ///< the result banner shown so far
};
