#pragma once
// The in-match HUD: fight timer (or kill count in endless mode), coin balance, pause button,
// joystick layouts, the countdown before the fight and the result banner after it.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine {
class Text;
} // namespace engine
class CountdownReadyEffect;

class GUIScreenSpace : public engine::Component {
    ENGINE_COMPONENT(GUIScreenSpace)
public:
    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;

    bool twoPlayer = false; ///< the scene has controls for a second player
    static inline engine::Ref<GUIScreenSpace> Instance;
    engine::Ref<engine::Text> txtTime;                  ///< fight seconds, or kills in endless mode
    engine::Ref<engine::Text> txtCoin;                  ///< coin balance
    float timer = 0;                                    ///< seconds of fighting, game time
    engine::Ref<CountdownReadyEffect> countdownready;   ///< countdown digits
    engine::Ref<CountdownReadyEffect> panelWin_Lose;    ///< result banner
    engine::Ref<engine::GameObject> GUIPlay;            ///< the in-play HUD group
    engine::Ref<engine::GameObject> btnPause;           ///< the pause button
    engine::Ref<engine::GameObject> CanvasPlayerSecond; ///< the second player's controls, if any
    bool endLessMode = false;
    /// The clock's caption ("TIME"); endless mode makes it "kill :".
    engine::Ref<engine::Text> txtTitleTime;
    /// Player one's joystick layouts, on the left and the right half of the screen; the stored
    /// side (GUIManager::setInfoJoy) shows one of them.
    engine::Ref<engine::GameObject> canvasJoyLeft, canvasJoyRight;
    /// A second player's joystick layouts (two-player arenas): shown on the other half.
    engine::Ref<engine::GameObject> secondJoyLeft, secondJoyRight;

    std::string resultText; ///< the last result banner text (also when no banner is set up)

    /// Shows the countdown, then lets the fight begin.
    void startCountReady();
    /// txtTime := " " followed by `value`.
    void setTextTime(int value);
    void setCoin(int value);
    void setTextOnWin() { setTextOnWin_Lose("WIN!"); }
    void setTextOnLose() { setTextOnWin_Lose("LOSE!"); }
    /// Announces the winner of a two-player match ("1" or "2").
    void setTextSoloMode(std::string number) { setTextOnWin_Lose("Player " + number + " win !"); }
    void setTextOnWin_Lose(std::string text);
    void clickPause();
    /// True while the fight has lasted at most `value` seconds.
    bool checkCompleteInSeconds(int value) const { return timer <= static_cast<float>(value); }
    void changeToLeft(bool state);
    /// Shows or hides the fight clock with its box.
    void showClock(bool on);

private:
    void showLabelBox(engine::Text* label, bool on);
    engine::Routine delayCountdown();
    int m_shownSeconds = -1; ///< the whole seconds the clock shows (-1: none yet)
};
