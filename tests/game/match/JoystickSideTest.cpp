// The stored joystick side ("JOY_LEFT": 0 the left-hand layout, 1 the right-hand one, chosen in
// Options or in the first-run tutorial) holds in every fight scene as it loads: a campaign level
// once the tutorial is dismissed for good, a restarted level, endless mode, both two-player arenas
// (where the second player takes the other half), the Arena and the Armory. A side changed in the
// pause panel's options holds when the fight resumes.
#include "../fighter/FighterFixture.h"

#include "engine/assets/SceneDocuments.h"
#include "engine/services/AdService.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/ScriptedPlay.h"
#include "game/services/AdsManager.h"
#include "game/state/RAMMode.h"

#include <memory>

using namespace engine;

namespace {

constexpr const char* kJoyLeft = "/GUIManager/CanvasHUD/GUIPlay/canvasJoyLeft";
constexpr const char* kJoyRight = "/GUIManager/CanvasHUD/GUIPlay/canvasJoyRight";
constexpr const char* kSecondLeft = "/CanvasPlayer2/Joystick2Left";
constexpr const char* kSecondRight = "/CanvasPlayer2/Joystick2";
constexpr const char* kStart = "/GUIManager/CanvasPanels/MissionPanel/Card/BtnStart";
constexpr const char* kPause = "/GUIManager/CanvasHUD/btnPause";
constexpr const char* kPanel = "/GUIManager/CanvasPanels/PausePanel";

// The game's content in a fresh engine, with a settings store holding `side`; the tutorial has
// been dismissed for good.
struct FightScenes {
    SettingsStore store;
    std::unique_ptr<Engine> eng;

    explicit FightScenes(int side) {
        fighters::resetStatics();
        RAMMode::resetForTests();
        SettingsStore::setInstance(&store);
        store.setInt("JOY_LEFT", side);
        store.setInt("NEVERSHOWAGAIN", 1);
        AdsManager::useScriptedAds();
        std::string error;
        EXPECT_TRUE(Physics2D::loadSettingsFile((contentDir() / "physics.json").string(), error)) << error;
        eng = std::make_unique<Engine>();
        registerContentScenes(eng->scenes());
    }
    ~FightScenes() {
        eng.reset();
        setAdService(nullptr);
        SettingsStore::setInstance(nullptr);
        Physics2D::resetSettings();
        fighters::resetStatics();
        RAMMode::resetForTests();
    }
    /// Starts the fight from the mission panel (once the scene's fade-in lets a tap through) and
    /// plays on until the pause button shows.
    bool startFight() {
        for (int i = 0; i < 60 * 3 && !scripted::pressableButton(kStart); ++i)
            eng->frame();
        std::string why;
        if (!scripted::press(kStart, &why)) {
            ADD_FAILURE() << why;
            return false;
        }
        for (int i = 0; i < 60 * 8 && !scripted::pressableButton(kPause); ++i)
            eng->frame();
        return scripted::pressableButton(kPause) != nullptr;
    }
};

// Whether the object at `path` is switched on itself (its HUD may still be hidden before GO!).
bool on(const char* path) {
    GameObject* go = scripted::findObject(path);
    EXPECT_TRUE(go) << path;
    return go && go->activeSelf();
}

} // namespace

TEST(JoystickSide, TheStoredSideHoldsInEveryFightSceneAsItLoads) {
    enum class Way { Load, Restart };
    struct Case {
        const char* scene;
        Way way;
        bool twoPlayer;
    };
    const Case cases[] = {
        {"Classic_1", Way::Load, false},    {"Classic_1", Way::Restart, false}, {"Hazard_4", Way::Load, false},
        {"EndlessMode", Way::Load, false},  {"2 Player", Way::Load, true},      {"2PlayerBoxer", Way::Load, true},
        {"Arena", Way::Load, false},        {"Armory", Way::Load, false},
    };
    for (const Case& c : cases)
        for (const int side : {1, 0}) {
            SCOPED_TRACE(std::string(c.scene) + (c.way == Way::Restart ? " restarted" : "") +
                         (side ? ", stored right" : ", stored left"));
            FightScenes run(side);
            ASSERT_TRUE(run.eng->loadSceneNow(c.scene));
            run.eng->stepFrames(3);
            if (c.way == Way::Restart) {
                ASSERT_TRUE(run.startFight());
                ASSERT_TRUE(scripted::press(kPause));
                run.eng->frame();
                ASSERT_TRUE(scripted::press(std::string(kPanel) + "/Card/BtnRestart"));
                run.eng->stepFrames(3);
                ASSERT_TRUE(GUIManager::Instance && GUIManager::Instance->MissionPanel);
                EXPECT_FALSE(GUIManager::Instance->MissionPanel->activeSelf()) << "the restarted level";
            }
            const bool right = side == 1;
            EXPECT_EQ(on(kJoyRight), right);
            EXPECT_EQ(on(kJoyLeft), !right);
            if (c.twoPlayer) {
                EXPECT_EQ(on(kSecondLeft), right) << "the second player on the other half";
                EXPECT_EQ(on(kSecondRight), !right);
            }
        }
}

TEST(JoystickSide, ASideChosenInThePausePanelsOptionsHoldsWhenTheFightResumes) {
    FightScenes run(0);
    ASSERT_TRUE(run.eng->loadSceneNow("Arena"));
    run.eng->stepFrames(3);
    ASSERT_TRUE(run.startFight());
    GameObject* left = scripted::findObject(kJoyLeft);
    GameObject* right = scripted::findObject(kJoyRight);
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(left->activeInHierarchy());

    const std::string joystick = std::string(kPanel) + "/OptionsPanel/Card/Rows/Joystick";
    for (const char* press : {kPause, "/GUIManager/CanvasPanels/PausePanel/Card/BtnOptions"}) {
        ASSERT_TRUE(scripted::press(press)) << press;
        run.eng->frame();
    }
    ASSERT_TRUE(scripted::press(joystick + "/BtnRight"));
    run.eng->frame();
    EXPECT_EQ(run.store.getInt("JOY_LEFT"), 1);
    ASSERT_TRUE(scripted::press(std::string(kPanel) + "/OptionsPanel/Card/BtnClose"));
    run.eng->frame();
    ASSERT_TRUE(scripted::press(std::string(kPanel) + "/Card/BtnResume"));
    run.eng->frame();
    EXPECT_FALSE(BadLogic::pause);
    EXPECT_TRUE(right->activeInHierarchy()) << "the joystick moved to the right-hand half";
    EXPECT_FALSE(left->activeInHierarchy());
}
