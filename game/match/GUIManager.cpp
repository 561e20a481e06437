#include "game/match/GUIManager.h"
#include "game/match/CustomLevelPlay.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/services/AdService.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/camera/SlowMotionScript.h"
#include "game/editor/EditorSession.h"
#include "game/editor/LevelEditor.h"
#include "game/fighter/HealthScript.h"
#include "game/match/EndGameScript.h"
#include "game/match/EnemiesManager.h"
#include "game/match/GUIScreenSpace.h"
#include "game/match/MissionManager.h"
#include "game/match/PauseGameScript.h"
#include "game/menu/MusicManager.h"
#include "game/movement/PlayerMovement.h"
#include "game/presentation/CoroutineUtil.h"
#include "game/presentation/FadeScript.h"
#include "game/presentation/NoticeText.h"
#include "game/services/AdsManager.h"
#include "game/state/BadLogic.h"
#include "game/state/CoinManager.h"
#include "game/state/RAMMode.h"
#include "game/state/SavedProgress.h"

#include <charconv>
#include <cstring>

ENGINE_REGISTER_COMPONENT(GUIManager)

namespace {

engine::SettingsStore& store() {
    return engine::SettingsStore::instance();
}

// Reads the leading digits, so "12" and "12b" both give 12. Empty, non-numeric or out-of-range
// text gives 0, which makes the "next level" computed from such a name level 1.
int levelNumber(const std::string& text) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc{} ? n : 0;
}

// The speed to return to after a freeze. It comes from the slow motion script when there is one,
// so resuming must not simply write 1.
float normalSpeed() {
    return SlowMotionScript::Instance ? SlowMotionScript::Instance->timeScale : 1.f;
}

void setCamNormal() {
    if (SlowMotionScript::Instance) SlowMotionScript::Instance->SetCamNormal();
}

// Null both without a music manager and when the manager holds no source, so callers need a single
// check.
engine::AudioSource* musicSource() {
    return MusicManager::Instance ? MusicManager::Instance->admusicBG.get() : nullptr;
}

void stopMusic() {
    if (MusicManager::Instance) MusicManager::Instance->stopMusic();
}

void setActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->setActive(on);
}

// The two-player arenas' panel controller, reached by its handlers' names (the arenas bring it).
void callSoloMode(const char* handler, const std::string& arg) {
    engine::Component* solo = nullptr;
    engine::Engine::current().forEachLiveObject([&](engine::GameObject& go) {
        // The walk goes over all live objects; once a controller is found the remaining ones
        // return here at once. Inactive objects are passed over.
        if (solo || !go.activeInHierarchy()) return;
        for (const auto& c : go.components())
            if (std::strcmp(c->typeName(), "SoloModeManager") == 0) solo = c.get();
    });
    // Without an active controller, or when it has no handler of that name, the call is dropped
    // silently.
    if (!solo) return;
    engine::Handler storage;
    if (const engine::Handler* h = engine::Event::findHandler(*solo, handler, storage)) {
        engine::HandlerCall call;
        call.s = arg;
        h->invoke(*solo, call);
    }
}

} // namespace

void GUIManager::reflect(engine::Fields& f) {
    f("endGameScript", endGameScript);
    f("pauseGameScript", pauseGameScript);
    f("MissionPanel", MissionPanel);
    f("fadeScript", fadeScript);
    f("modeBoxer", modeBoxer);
    f("EndlessMode", EndlessMode);
    f("btnKestrelAds", btnKestrelAds);
    f("TwoPlayerSolo", TwoPlayerSolo);
    f("btnJoyLeft", btnJoyLeft);
    f("btnJoyRight", btnJoyRight);
    f("noticeNoVideo", noticeNoVideo);
    f("noVideoMessage", noVideoMessage);
    f.handler("SkipMission", &GUIManager::SkipMission);
    f.handler("click_Pause", &GUIManager::click_Pause);
    f.handler("click_UnPause", &GUIManager::click_UnPause);
    f.handler("WatchAds", &GUIManager::WatchAds);
    f.handler("click_NextLevel", &GUIManager::click_NextLevel);
    f.handler("click_Restart", &GUIManager::click_Restart);
    f.handler("click_ToLevels", &GUIManager::click_ToLevels);
    f.handler("ToMainMenu", &GUIManager::ToMainMenu);
    f.handler("showKestrelAds", &GUIManager::showKestrelAds);
    f.handler("changeJoyToLeft", &GUIManager::changeJoyToLeft);
    f.handler("changeJoyToRight", &GUIManager::changeJoyToRight);
}

void GUIManager::awake() {
    // A fade assigned through the fields wins; the search among the children is only the fallback.
    if (!fadeScript) fadeScript = getComponentInChildren<FadeScript>(true);
    if (!Instance) Instance = this;
}

void GUIManager::onEnable() {
    // The panels are shown once so that they start, and hide themselves before the first frame.
    if (endGameScript) endGameScript->gameObject().setActive(true);
    if (pauseGameScript) pauseGameScript->gameObject().setActive(true);
    setActive(MissionPanel, true);
}

void GUIManager::start() {
    // The first child is the match's own world (its camera rig or backdrop); it must not follow
    // this object when it moves to the camera on pause. Detached here rather than at creation,
    // while the scene is still being woken child by child.
    if (transform().childCount() > 0) transform().children().front()->detach();

    // A fight scene without one of these still starts and ends; say once what is missing.
    if (!endGameScript)
        engine::log::info("GUIManager: no end panel (endGameScript); the match ends without one");
    if (!pauseGameScript)
        engine::log::info("GUIManager: no pause panel (pauseGameScript); pausing shows none");
    if (!fadeScript) engine::log::info("GUIManager: no fade (fadeScript); scenes change without one");
    if (!SlowMotionScript::Instance && !engine::findObjectOfType<SlowMotionScript>())
        engine::log::info("GUIManager: no slow motion on the camera; the match runs at normal speed");

    applyStoredJoySide();
    BadLogic::win = false;
    BadLogic::lose = false;
    BadLogic::timeUp = false;
    BadLogic::boosterStengh = false;
    if (engine::Camera* c = engine::Camera::main()) cam = &c->transform();
    BadLogic::pause = true;
    startRoutine(delayFix());

    // How the match starts. The restart flag is used up by whichever scene sees it, so that a
    // restart in endless mode or a two-player arena does not carry over to the next campaign
    // level, and a self-started countdown runs only once.
    const bool restarted = RAMMode::replayLevel;
    RAMMode::replayLevel = false;
    if (EndlessMode || restarted || TwoPlayerSolo) {
        setActive(MissionPanel, false);
        replayLevelOnce();
    } else if (store().getInt("NEVERSHOWAGAIN") == 0) {
        createTutorial();
    }
    if (!m_replayStarted && !MissionPanel) {
        engine::log::info("GUIManager: no mission panel (MissionPanel); the countdown starts by itself");
        replayLevelOnce();
    }

    // A scene outside the campaign (one started on its own, with no level number) is no place
    // for the menu's Continue to come back to.
    if (!RAMMode::nameLevel.empty()) {
        store().setString("MODE_CONTINUE", RAMMode::nameMode);
        store().setInt("LEVEL_CONTINUE", levelNumber(RAMMode::nameLevel));
        store().save();
    }
    endMode = RAMMode::nameLevel == std::to_string(RAMMode::maxlevel);
    m_noNextMode = RAMMode::keyModeNext.empty();
    if (EndlessMode && btnKestrelAds) btnKestrelAds->onClick.addListener([this] { showKestrelAds(); });
    // The two-player arenas have no boosters: no advert here shows them.
    AdsManager::setModeHasBoosters(!TwoPlayerSolo);
    AdsManager::setFightRunning(false);
    engine::Time::timeScale = 0;
}

void GUIManager::onDestroy() {
    // Leaving the scene ends whatever round ran in it.
    AdsManager::setFightRunning(false);
}

void GUIManager::replayLevelOnce() {
    if (m_replayStarted) return;
    // Set before the routine starts, so a second call from start() cannot queue another
    // SkipMission() and with it a second countdown.
    m_replayStarted = true;
    startRoutine(delay_ReplayLevel());
}

void GUIManager::createTutorial() {
    engine::GameObject* tpl = engine::Resources::load("canvasTutorial");
    if (!tpl) {
        // Without the tutorial the mission panel stays up, so the match can still be started.
        engine::log::info(
            "GUIManager: the tutorial \"canvasTutorial\" is missing; showing the mission panel");
        return;
    }
    engine::instantiate(*tpl);
    setActive(MissionPanel, false);
}

// ---------------------------------------------------------------- routines

void GUIManager::fadeIn(float seconds) {
    if (fadeScript) fadeScript->loadIn(seconds);
}

void GUIManager::fadeOut(float seconds) {
    if (fadeScript) fadeScript->loadOut(seconds);
}

// Brings the picture in after a quarter second and undoes any time scale raised meanwhile. This
// cannot cancel a fight that has begun: the countdown alone takes four seconds, so offReady()
// comes well after it.
engine::Routine GUIManager::delayFix() {
    co_await CoroutineUtil::WaitForRealSeconds(0.25f);
    fadeIn(0.5f);
    engine::Time::timeScale = 0;
}

engine::Routine GUIManager::delay_ReplayLevel() {
    // A countdown that starts by itself waits for an advert that covers the screen (one asked for
    // on the way here: a restart, a two-player arena chosen), so the players see it run.
    while (engine::adService().isShowingFullScreen())
        co_await engine::nextFrame();
    co_await CoroutineUtil::WaitForRealSeconds(0.5f);
    SkipMission();
}

// Stands in for the HUD's "3", "2", "1", "GO!" steps of one second each, so a scene without a HUD
// starts its fight at the same moment.
engine::Routine GUIManager::delayOffReadyWithoutHud() {
    for (int i = 0; i < 4; ++i)
        co_await CoroutineUtil::WaitForRealSeconds(1.f);
    // The HUD's countdown normally clears this flag; without a HUD it has to happen here before
    // the fight is released.
    if (SlowMotionScript::Instance) SlowMotionScript::Instance->camstart = false;
    offReady();
}

// ---------------------------------------------------------------- start, pause

void GUIManager::SkipMission() {
    AdsManager::hideBannerAd();
    AdsManager::setFightRunning(true);
    if (SlowMotionScript::Instance)
        SlowMotionScript::Instance->startCamZoom();
    else if (GUIScreenSpace::Instance)
        GUIScreenSpace::Instance->startCountReady();
    // Without a HUD nobody counts down: the fight starts after the same four seconds.
    if (!GUIScreenSpace::Instance) startRoutine(delayOffReadyWithoutHud());
    if (MusicManager::Instance) MusicManager::Instance->PlayClip();
}

void GUIManager::offReady() {
    engine::Time::timeScale = normalSpeed();
    BadLogic::pause = false;
    AdsManager::fightBegan();
}

// Brings the panels under this object in front of the camera while keeping their own depth: with
// the camera at (12, 3, -10) and this object at z 0, it ends at (12, 3, 0). Without a main camera
// at start() it stays put.
void GUIManager::moveToCamera() {
    if (!cam) return;
    const engine::Vec3 c = cam->position();
    const engine::Vec3 p = transform().position();
    transform().setPosition({c.x, c.y, p.z});
}

void GUIManager::click_Pause() {
    if (EnemiesManager::Instance) EnemiesManager::Instance->findeEnemies();
    if (engine::AudioSource* music = musicSource()) music->pause();
    BadLogic::pause = true;
    moveToCamera();
    if (GUIScreenSpace* hud = GUIScreenSpace::Instance.get()) {
        setActive(hud->GUIPlay, false);
        setActive(hud->btnPause, false);
    }
    if (TwoPlayerSolo)
        callSoloMode("clickPause", "");
    else if (pauseGameScript)
        pauseGameScript->gameObject().setActive(true);
    engine::Time::timeScale = 0;
    setCamNormal();
    AdsManager::setFightRunning(false);
    AdsManager::showBannerAd();
}

void GUIManager::click_UnPause() {
    if (engine::AudioSource* music = musicSource()) {
        if (music->isPaused())
            music->unPause();
        else
            music->play();
    }
    BadLogic::pause = false;
    engine::Time::timeScale = normalSpeed();
    if (!TwoPlayerSolo && pauseGameScript) pauseGameScript->gameObject().setActive(false);
    // The pause panel's options may have moved the joystick to the other side.
    applyStoredJoySide();
    if (GUIScreenSpace* hud = GUIScreenSpace::Instance.get()) {
        setActive(hud->GUIPlay, true);
        setActive(hud->btnPause, true);
    }
    AdsManager::hideBannerAd();
    AdsManager::setFightRunning(true);
}

// ---------------------------------------------------------------- results

void GUIManager::OnCompleted() {
    stopMusic();
    BadLogic::pause = true;
    moveToCamera();
    if (TwoPlayerSolo) {
        // The other fighter fell: the player-side fighter, steered by player one, won.
        callSoloMode("_OnEndGame", "1");
    } else {
        if (EndGameScript* end = endGameScript.get()) {
            end->gameObject().setActive(true);
            end->onWin();
            if (!hasNextLevel()) setActive(end->btnNextLevel, false);
        }
        if (MissionManager::Instance)
            MissionManager::Instance->_setAllMisssion(true, RAMMode::nameMode, RAMMode::nameLevel);
        if (EndGameScript* end = endGameScript.get())
            end->showStars(MissionManager::Instance ? MissionManager::Instance->starCount() : -1);
        // A player's own level keeps its best in the level store, apart from the campaign.
        if (MissionManager::Instance) CustomLevelPlay::recordWin(MissionManager::Instance->starCount());
        if (endMode) {
            if (!m_noNextMode) {
                const std::string first = SavedProgress::levelKey(RAMMode::keyModeNext, 1);
                if (store().getInt(first) == 0) store().setInt(first, 4);
                store().setInt(RAMMode::keyModeNext + "unlocked", 1);
                store().save();
            }
            CoinManager::add(50);
            CoinManager::UpCoin();
            if (GUIScreenSpace::Instance) GUIScreenSpace::Instance->setCoin(CoinManager::coin);
        }
        keepWin();
    }
    setCamNormal();
    AdsManager::setFightRunning(false);
    engine::Time::timeScale = 0;
}

bool GUIManager::hasNextLevel() const {
    if (RAMMode::nameLevel.empty()) return false;
    if (endMode) return !m_noNextMode && engine::sceneManager().hasScene(RAMMode::keyModeNext + "_1");
    return engine::sceneManager().hasScene(RAMMode::nameMode + "_" +
                                           std::to_string(levelNumber(RAMMode::nameLevel) + 1));
}

void GUIManager::keepWin() {
    // A scene outside the campaign has no level after it and is no place for Continue.
    if (RAMMode::nameLevel.empty() || EndlessMode) return;
    if (endMode) {
        // The next mode's first level was opened above; after the very last level Continue
        // stays where it is, on a level that can be played again.
        if (!m_noNextMode) {
            store().setString("MODE_CONTINUE", RAMMode::keyModeNext);
            store().setInt("LEVEL_CONTINUE", 1);
        }
    } else {
        const int next = levelNumber(RAMMode::nameLevel) + 1;
        const std::string key = SavedProgress::levelKey(RAMMode::nameMode, next);
        if (store().getInt(key) == 0) store().setInt(key, 4);
        store().setString("MODE_CONTINUE", RAMMode::nameMode);
        store().setInt("LEVEL_CONTINUE", next);
    }
    // Also makes the level's stars and missions durable: a game closed on the end panel keeps them.
    store().save();
}

void GUIManager::OnLose() {
    stopMusic();
    BadLogic::pause = true;
    moveToCamera();
    if (TwoPlayerSolo) {
        callSoloMode("_OnEndGame", "2"); // player one's fighter fell: player two won
    } else {
        if (EndGameScript* end = endGameScript.get()) {
            end->gameObject().setActive(true);
            end->_onLose(EndlessMode);
        }
        if (!RAMMode::replay && MissionManager::Instance)
            MissionManager::Instance->_setAllMisssion(false, RAMMode::nameMode, RAMMode::nameLevel);
    }
    setCamNormal();
    AdsManager::setFightRunning(false);
    engine::Time::timeScale = 0;
}

void GUIManager::OnDraw() {
    stopMusic();
    BadLogic::pause = true;
    moveToCamera();
    // Only a two-player round can end even; the arenas' own end panel says so.
    if (TwoPlayerSolo) callSoloMode("_OnDraw", "");
    setCamNormal();
    AdsManager::setFightRunning(false);
    engine::Time::timeScale = 0;
}

// ---------------------------------------------------------------- revive

void GUIManager::WatchAds() {
    const bool ready = AdsManager::showRewardedAd(this, [this](bool completed, const std::string& advertiser) {
        CompleteMethod(completed, advertiser);
    });
    // The end panel stays; the player reads why nothing happened and may press again.
    if (!ready && noticeNoVideo) noticeNoVideo->show(noVideoMessage);
}

// Only a completed video revives; one closed early is logged and leaves the loss panel and the
// freeze as they are.
void GUIManager::CompleteMethod(bool completed, std::string advertiser) {
    engine::log::info("Closed rewarded from: {} -> Completed {}", advertiser, completed ? "True" : "False");
    if (completed) revivePlayer();
}

void GUIManager::revivePlayer() {
    if (endGameScript) endGameScript->gameObject().setActive(false);
    BadLogic::lose = false;
    BadLogic::pause = false;
    if (MusicManager::Instance) MusicManager::Instance->playClipBG();
    engine::Time::timeScale = normalSpeed();
    AdsManager::setFightRunning(true);
    if (PlayerMovement::Instance) {
        PlayerMovement::Instance->revivePlayer();
        startRoutine(delayPauseButtonAfterRevive());
    }
}

engine::Routine GUIManager::delayPauseButtonAfterRevive() {
    // The revival brings the HUD back when the fighter stands again; the pause button comes
    // back with it, or a revived player could never pause again.
    co_await engine::nextFrame();
    for (;;) {
        // Player and health are fetched anew each frame, because either may disappear between
        // frames. The routine ends without showing the button if they are gone or the match has
        // been decided again.
        PlayerMovement* p = PlayerMovement::Instance.get();
        HealthScript* h = p ? p->healthPlayer.get() : nullptr;
        if (!h || BadLogic::lose || BadLogic::win) co_return;
        // Both flags must be down: a fighter who is no longer dead but still in the revive phase
        // keeps the button hidden for another frame.
        if (!h->deathed && !h->inRevive) break;
        co_await engine::nextFrame();
    }
    if (GUIScreenSpace* hud = GUIScreenSpace::Instance.get()) setActive(hud->btnPause, true);
}

// ---------------------------------------------------------------- leaving the scene

void GUIManager::showAdmob() {
    // The closing callback only logs. The click handlers do not wait for it, so their scene change
    // runs on its own clock.
    AdsManager::showInterstitialAd(this,
                                   [this](const std::string& advertiser) { InterstitialClosed(advertiser); });
}

void GUIManager::showKestrelAds() {
    showAdmob();
    // Hides the group around the button, not just the button, so the whole offer disappears after
    // one use. A button without a parent stays visible.
    if (btnKestrelAds)
        if (engine::Transform* parent = btnKestrelAds->transform().parent())
            parent->gameObject().setActive(false);
}

void GUIManager::InterstitialClosed(std::string advertiser) {
    engine::log::info("Interstitial closed from: {} -> Resume Game ", advertiser);
}

void GUIManager::loadMenu() {
    // A level tried out from the editor goes back to the editor, where it was left.
    if (EditorSession::testing) {
        engine::sceneManager().load(LevelEditor::kTestReturnScene);
        return;
    }
    engine::sceneManager().load(0);
}

// The scene changes half a second after the click, by which time the quarter-second fade has
// finished.
void GUIManager::click_NextLevel() {
    showAdmob();
    fadeOut(0.25f);
    startRoutine(delayLoadNext());
}

// Picks one of three ways on: the level list when no mode follows, level 1 of the next mode after
// a mode's last level, or else the next level of this mode. RAMMode is partly updated after
// load(), and those values must be in place before the new scene's start() reads them.
engine::Routine GUIManager::delayLoadNext() {
    co_await CoroutineUtil::WaitForRealSeconds(0.5f);
    engine::SceneManager& scenes = engine::sceneManager();
    if (endMode) {
        if (m_noNextMode) {
            // The campaign is over: the level list of this mode, where every level can be replayed.
            store().setInt("ToLevel", 1);
            store().save();
            loadMenu();
            co_return;
        }
        // Copied before the assignments below, one of which overwrites the very key it was looked
        // up by. If its keyMode is "B", the scene to load is "B_1".
        const MODEINFO info = RAMMode::_MODEINFO(RAMMode::keyModeNext);
        RAMMode::nameMode = info.keyMode;
        RAMMode::maxlevel = info.maxLevel;
        RAMMode::keyModeNext = info.keyNext;
        RAMMode::nameUI = info.nameUI;
        const std::string scene = RAMMode::nameMode + "_1";
        if (scenes.hasScene(scene))
            scenes.load(scene);
        else
            scenes.reload();
        RAMMode::nameLevel = "1";
        RAMMode::replay = false;
        co_return;
    }
    // Level "9" leads to 10. A name that is not a number parses as 0 and so leads to level 1.
    const int n = levelNumber(RAMMode::nameLevel) + 1;
    const std::string scene = RAMMode::nameMode + "_" + std::to_string(n);
    // Tested before nameLevel and the progress record are touched, so playing the same scene again
    // leaves both unchanged.
    if (!scenes.hasScene(scene)) {
        // A scene played outside the campaign (or a catalogue longer than its scenes): play it again.
        engine::log::info("GUIManager: no scene \"{}\"; playing this one again", scene);
        scenes.reload();
        co_return;
    }
    scenes.load(scene);
    RAMMode::nameLevel = std::to_string(n);
    const std::string key = SavedProgress::levelKey(RAMMode::nameMode, n);
    const int stars = store().getInt(key);
    // A record of 0 is opened with 4 and counts as a first play. A stored 4 is also a first play,
    // while another value such as 3 marks a replay, which OnLose() then keeps from the mission
    // manager.
    if (stars == 0) {
        store().setInt(key, 4);
        store().save();
        RAMMode::replay = false;
    } else {
        RAMMode::replay = stars != 4;
    }
}

void GUIManager::click_Restart() {
    showAdmob();
    // The active scene again, also when it is not in the build list.
    engine::sceneManager().reload();
    // start() of the reloaded scene reads this flag to skip the mission panel and clears it, so it
    // has to be set before that runs.
    RAMMode::replayLevel = true;
}

void GUIManager::click_ToLevels() {
    showAdmob();
    stopMusic();
    fadeOut(0.5f);
    startRoutine(delayLoad_ToLevel());
}

engine::Routine GUIManager::delayLoad_ToLevel() {
    co_await CoroutineUtil::WaitForRealSeconds(0.5f);
    // A level tried out from the editor opens nothing in the campaign.
    if (EditorSession::testing) {
        loadMenu();
        co_return;
    }
    if (BadLogic::win && !endMode) {
        const std::string key =
            SavedProgress::levelKey(RAMMode::nameMode, levelNumber(RAMMode::nameLevel) + 1);
        if (store().getInt(key) == 0) store().setInt(key, 4);
    }
    store().setInt("ToLevel", 1);
    store().save();
    loadMenu();
}

// Stores no "ToLevel" request and opens no level, unlike click_ToLevels().
void GUIManager::ToMainMenu() {
    stopMusic();
    fadeOut(0.15f);
    startRoutine(delay_loadTomenu());
}

engine::Routine GUIManager::delay_loadTomenu() {
    co_await CoroutineUtil::WaitForRealSeconds(0.25f);
    loadMenu();
}

// ---------------------------------------------------------------- joystick side

void GUIManager::applyStoredJoySide() {
    if (!btnJoyLeft) return;
    joystickIsLeft = store().getInt("JOY_LEFT") != 0;
    setInfoJoy();
}

void GUIManager::setInfoJoy() {
    // The flag and the layout run opposite ways: joystickIsLeft true passes false, which hides
    // canvasJoyLeft and shows canvasJoyRight. Of the two buttons only btnJoyRight then remains,
    // offering the way back.
    if (GUIScreenSpace::Instance) GUIScreenSpace::Instance->changeToLeft(!joystickIsLeft);
    setActive(btnJoyLeft, !joystickIsLeft);
    setActive(btnJoyRight, joystickIsLeft);
}

void GUIManager::changeJoyToLeft() {
    // Already on this side: returning early avoids a needless write to the store.
    if (joystickIsLeft) return;
    joystickIsLeft = true;
    store().setInt("JOY_LEFT", 1);
    store().save();
    setInfoJoy();
}

void GUIManager::changeJoyToRight() {
    if (!joystickIsLeft) return;
    joystickIsLeft = false;
    store().setInt("JOY_LEFT", 0);
    store().save();
    setInfoJoy();
}
