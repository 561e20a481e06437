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
    void setTextSoloMode(std::string) {}
    /// Shows "LOSE!".
    void setTextOnLose() {}
};
