#pragma once
// The match controller. A placeholder: it has the flags the fighters read and counts the calls
// they make; it does not freeze, pause or end the match.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/match/GUIScreenSpace.h"

class GUIManager : public engine::Component {
    ENGINE_COMPONENT(GUIManager)
public:
    static inline engine::Ref<GUIManager> Instance;

    bool modeBoxer = false;     ///< the match is in boxer mode
    bool TwoPlayerSolo = false; ///< a two-player match
    bool EndlessMode = false;   ///< the endless mode
    bool endMode = false;       ///< this level is the last of its mode
    int completedCalls = 0;     ///< how often the level was reported won

    /// The player lost: freeze the match and open the end panel.
    void OnLose() { ++loseCalls; }
    int loseCalls = 0; ///< how often the match was reported lost
    /// The level is won: freeze the match, judge the missions and open the end panel.
    void OnCompleted() { ++completedCalls; }
    /// The countdown is over: the fight begins.
    void offReady() { ++offReadyCalls; }
    int offReadyCalls = 0;
    /// The pause button was pressed.
    void click_Pause() { ++pauseCalls; }
    int pauseCalls = 0;

    bool joystickIsLeft = false;               ///< the right-hand joystick layout is in use
    engine::Ref<engine::GameObject> MissionPanel; ///< shown before the countdown
    /// Applies the joystick side to the HUD's joystick canvases.
    void setInfoJoy() {
        if (GUIScreenSpace::Instance) GUIScreenSpace::Instance->changeToLeft(!joystickIsLeft);
    }
};
