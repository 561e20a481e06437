#pragma once
// The match controller of a fight scene. It holds the match frozen (time scale 0) until the
// player starts it from the mission panel (or by itself after a restart, in endless mode and in
// the two-player arenas), hands over to the countdown, pauses and resumes, receives the win and
// the loss, stores what a finished level earns, revives the player after a rewarded video and
// leaves the scene for the next level, a replay, the level list or the menu.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine {
class Button;
}
class EndGameScript;
class FadeScript;
class NoticeText;
class PauseGameScript;

class GUIManager : public engine::Component {
    ENGINE_COMPONENT(GUIManager)
public:
    void reflect(engine::Fields& f) override;
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDestroy() override;

    static inline engine::Ref<GUIManager> Instance;

    engine::Ref<EndGameScript> endGameScript;     ///< the end-of-match panel
    engine::Ref<PauseGameScript> pauseGameScript; ///< the pause panel
    engine::Ref<engine::GameObject> MissionPanel; ///< shown before the countdown
    /// The full-screen fade; else the first found among this object's children.
    engine::Ref<FadeScript> fadeScript;
    bool modeBoxer = false;   ///< the boxer two-player arena
    bool EndlessMode = false; ///< the endless scene
    engine::Ref<engine::Transform> cam;
    bool endMode = false;                      ///< this level is the last of its mode
    engine::Ref<engine::Button> btnKestrelAds; ///< endless: shows an interstitial
    bool TwoPlayerSolo = false;                ///< a two-player arena
    bool joystickIsLeft = false; ///< stored "JOY_LEFT" is set: the right-hand joystick layout shows
    /// The joystick side marks (the pause panel's options show the chosen side): btnJoyLeft is
    /// shown with the left-hand layout, btnJoyRight with the right-hand one. Without btnJoyLeft
    /// the stored side is not applied.
    engine::Ref<engine::GameObject> btnJoyLeft, btnJoyRight;
    /// Says that no video was ready when the revive button found none.
    engine::Ref<NoticeText> noticeNoVideo;
    std::string noVideoMessage = "No video ready. Try again in a moment.";

    /// Starts the camera zoom-in and the countdown.
    void SkipMission();
    /// The countdown is over: the fight runs.
    void offReady();
    void click_Pause();
    void click_UnPause();
    /// The last enemy died 5 real seconds ago.
    void OnCompleted();
    /// The player died 5 real seconds ago.
    void OnLose();
    /// A two-player round ran out of time with nothing between the players, 5 real seconds ago.
    void OnDraw();
    /// Asks for a rewarded video; watched to the end, it revives the player.
    void WatchAds();
    void CompleteMethod(bool completed, std::string advertiser);
    void revivePlayer();
    void click_NextLevel();
    void click_Restart();
    void click_ToLevels();
    void ToMainMenu();
    void showAdmob();
    void showKestrelAds();
    void InterstitialClosed(std::string advertiser);
    void changeJoyToLeft();
    void changeJoyToRight();
    void setInfoJoy();
    /// Reads the stored side ("JOY_LEFT") and applies it (at start and on resuming).
    void applyStoredJoySide();
    void createTutorial();

    /// There is a level to go on to after a win: not after the last level of the last mode, nor
    /// in a scene outside the campaign (the Arena, the Armory), whose NEXT LEVEL would only
    /// play the same scene again.
    bool hasNextLevel() const;

private:
    engine::Routine delayFix();
    engine::Routine delay_ReplayLevel();
    engine::Routine delayLoad_ToLevel();
    engine::Routine delayLoadNext();
    engine::Routine delay_loadTomenu();
    engine::Routine delayOffReadyWithoutHud();
    engine::Routine delayPauseButtonAfterRevive();
    void moveToCamera();
    void fadeIn(float seconds);
    void fadeOut(float seconds);
    void loadMenu();
    /// Stores what a win opens (the next level, or the next mode's first) and moves the
    /// Continue point on to it, so the win is kept however the player leaves the scene.
    void keepWin();
    /// Starts the self-started countdown once per scene.
    void replayLevelOnce();
    bool m_replayStarted = false;
    bool m_noNextMode = false;
};
