// The level editor played through the screen alone: pieces dragged from the palette onto the
// arena with a finger, buttons pressed where a finger would press them, the view zoomed and
// panned with the wheel, two fingers and the middle button. A level is built, undone and redone,
// saved and tried out with TEST, which comes back to the editor where it was left; after a restart
// on the same data folder it is on MY LEVELS and plays to an end as `ragfight sim --level` plays it.
#include "EditorFixture.h"

#include "engine/core/Scene.h"
#include "engine/ui/ScriptedPlay.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/editor/LevelEditor.h"
#include "game/match/MatchRunner.h"
#include "game/state/CustomLevelStore.h"
#include "game/fighter/HealthScript.h"
#include "game/weapons/PickUpWeapon.h"
#include "game/weapons/StickWeaponScript.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

using editor::EditorTest;
using engine::Vec2;

namespace {

class EditorSessionTest : public EditorTest {
protected:
    static constexpr int kFinger = 1;

    LevelEditor& editor() { return *LevelEditor::Instance.get(); }
    const LevelDocument& doc() const { return EditorSession::document; }

    void openEditor() {
        ASSERT_TRUE(eng->loadSceneNow("LevelEditor"));
        eng->stepFrames(3);
        ASSERT_TRUE(LevelEditor::Instance);
    }
    Vec2 centreOf(const std::string& path) {
        engine::GameObject* go = engine::scripted::findObject(path);
        EXPECT_NE(go, nullptr) << path;
        const auto at = go ? engine::scripted::tapPoint(*go) : std::nullopt;
        return at.value_or(Vec2{});
    }
    /// A finger goes down at `from`, slides to `to` over a few frames and lifts.
    void drag(Vec2 from, Vec2 to, int finger = kFinger) {
        in.pointerDown(finger, from);
        eng->frame();
        for (int s = 1; s <= 8; ++s) {
            in.pointerMove(finger, from + (to - from) * (static_cast<float>(s) / 8.f));
            eng->frame();
        }
        in.pointerUp(finger, to);
        eng->stepFrames(2);
    }
    void tap(Vec2 at) {
        in.pointerDown(kFinger, at);
        eng->frame();
        in.pointerUp(kFinger, at);
        eng->stepFrames(2);
    }
    /// Drags the palette's `label` entry out to the world point `at`.
    void place(const std::string& label, Vec2 at) {
        for (size_t i = 0; i < palette.size(); ++i)
            if (palette[i].label == label) {
                drag(centreOf("/Canvas/Palette/Slot" + std::to_string(i)), editor().toScreen(at));
                return;
            }
        ADD_FAILURE() << "no palette entry " << label;
    }
    ::testing::AssertionResult press(const std::string& path) {
        std::string why;
        const bool ok = engine::scripted::press(path, &why);
        eng->stepFrames(2);
        if (ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << why;
    }
    static bool shownAt(const std::string& path) {
        const engine::GameObject* go = engine::scripted::findObject(path);
        return go && go->activeInHierarchy();
    }
    static std::string labelAt(const std::string& path) {
        engine::GameObject* go = engine::scripted::findObject(path);
        const engine::Text* t = go ? go->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no label at " + path + ">";
    }
    /// Taps the button once a tap can reach it.
    ::testing::AssertionResult pressWhenReady(const std::string& path) {
        waitFor([&] { return engine::scripted::pressableButton(path) != nullptr; }, 3);
        return press(path);
    }
    /// Ends this run of the game and starts another on the same data folder, on the title
    /// screen (the day's first launch shows the daily reward; a player closes it).
    void restartOnMenu() {
        eng->removeSystem(&inputFrames);
        eng->removeSystem(ui.get());
        in.reset();
        eng.reset();
        ui.reset();
        session.reset();
        RAMMode::resetForTests();
        EditorSession::resetForTests();
        CustomLevelPlay::resetForTests();
        session = std::make_unique<HeadlessSession>(4, dataDir);
        eng = std::make_unique<engine::Engine>(std::make_unique<engine::VirtualClock>());
        ui = std::make_unique<engine::UiSystem>();
        eng->addSystem(ui.get());
        eng->addSystem(&inputFrames);
        ASSERT_TRUE(HeadlessSession::loadContentFolder(*eng, engine::contentDir()));
        ASSERT_TRUE(eng->loadSceneNow("Menu"));
        eng->stepFrames(3);
        if (shownAt("/Canvas/winDaily") && !shownAt("/Canvas/MyLevels/Panel")) {
            ASSERT_TRUE(pressWhenReady("/Canvas/winDaily/Card/BtnClose"));
        }
    }
    std::vector<std::string> worldTexts() const {
        std::vector<std::string> out;
        for (const engine::WorldText* t : engine::WorldText::all())
            out.push_back(t->text);
        return out;
    }
    /// Builds the level of the first test: room, player, two enemies with weapons, a saw.
    void buildLevel() {
        place("ROOM", {0, 0});
        place("PLAYER", {-12, -3});
        place("ENEMY", {6, -3});
        ASSERT_TRUE(press("/Canvas/Settings/RowWeapon/BtnUp")); // the sword
        place("HEAVY", {13, -3});
        ASSERT_TRUE(press("/Canvas/Settings/RowWeapon/BtnUp"));
        ASSERT_TRUE(press("/Canvas/Settings/RowWeapon/BtnUp")); // the axe
        place("SAW", {0, 6});
    }
};

} // namespace

TEST_F(EditorSessionTest, ALevelIsBuiltUndoneRedoneSavedAndTriedThroughTheScreen) {
    openEditor();
    buildLevel();
    ASSERT_EQ(doc().pieces.size(), 5u);
    const std::vector<std::pair<std::string, Vec2>> expected = {
        {"arena/room", {0, 0}}, {"fighters/player", {-12, -3}}, {"fighters/enemy_basic", {6, -3}},
        {"fighters/enemy_heavy", {13, -3}}, {"hazards/saw_blade", {0, 6}}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(doc().pieces[i].prefab, expected[i].first);
        EXPECT_EQ(doc().pieces[i].position, expected[i].second) << expected[i].first;
    }
    EXPECT_EQ(doc().pieces[2].weapon, "weapons/sword");
    EXPECT_EQ(doc().pieces[3].weapon, "weapons/axe");
    EXPECT_EQ(doc().pieces[2].layer, "Enemy1");
    EXPECT_EQ(doc().pieces[3].layer, "Enemy2");
    EXPECT_TRUE(editor().problems().empty()) << editor().statusLine();
    EXPECT_EQ(editor().statusLine().rfind("PLAYABLE", 0), 0u) << editor().statusLine();

    // The saw is dragged along, then that move and the saw itself are undone and redone.
    drag(editor().toScreen({0, 6}), editor().toScreen({4, 6}));
    EXPECT_EQ(doc().pieces[4].position, (Vec2{4, 6}));
    ASSERT_TRUE(press("/Canvas/Toolbar/BtnUndo"));
    EXPECT_EQ(doc().pieces[4].position, (Vec2{0, 6}));
    ASSERT_TRUE(press("/Canvas/Toolbar/BtnUndo"));
    EXPECT_EQ(doc().pieces.size(), 4u);
    ASSERT_TRUE(press("/Canvas/Toolbar/BtnRedo"));
    ASSERT_TRUE(press("/Canvas/Toolbar/BtnRedo"));
    ASSERT_EQ(doc().pieces.size(), 5u);
    EXPECT_EQ(doc().pieces[4].position, (Vec2{4, 6}));

    // Saved in the data folder, it reads back as the same level.
    ASSERT_TRUE(press("/Canvas/Toolbar/BtnSave"));
    ASSERT_FALSE(EditorSession::levelId.empty());
    EXPECT_NE(editor().statusLine().find("SAVED " + EditorSession::levelId), std::string::npos) << editor().statusLine();
    const CustomLevelStore store = CustomLevelStore::inDataFolder();
    const auto info = store.info(EditorSession::levelId);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->draft);
    std::string error;
    const auto saved = store.load(EditorSession::levelId, error);
    ASSERT_TRUE(saved) << error;
    const auto back = readLevel(nlohmann::json::parse(saved->dump()), palette, error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->pieces == doc().pieces);

    // A tap on the heavy enemy selects it; TEST plays the level on the match rig.
    tap(editor().toScreen({13, -3}));
    ASSERT_EQ(EditorSession::selected, 3);
    RAMMode::nameMode = "Classic";
    RAMMode::nameLevel = "4";
    ASSERT_TRUE(press("/Canvas/Toolbar/BtnTest"));
    ASSERT_TRUE(waitFor([&] { return eng->scenes().activeName() == LevelEditor::kTestScene; }));
    eng->stepFrames(3);
    int fighters = 0;
    for (const auto& go : eng->activeScene().objects())
        fighters += go->getComponent<HealthScript>() != nullptr && !go->transform().parent();
    EXPECT_EQ(fighters, 3);
    // Out of the fight through the pause panel: back in the editor, as it was left.
    // (A fresh data folder: the tutorial comes first.)
    const char* tutorial = "/canvasTutorial/Card/BtnDone";
    const char* start = "/GUIManager/CanvasPanels/MissionPanel/Card/BtnStart";
    ASSERT_TRUE(waitFor([&] { return engine::scripted::pressableButton(tutorial) || engine::scripted::pressableButton(start); }));
    if (engine::scripted::pressableButton(tutorial)) {
        ASSERT_TRUE(press(tutorial));
    }
    ASSERT_TRUE(waitFor([&] { return engine::scripted::pressableButton(start); }));
    ASSERT_TRUE(press("/GUIManager/CanvasPanels/MissionPanel/Card/BtnStart"));
    ASSERT_TRUE(waitFor([] { return engine::scripted::pressableButton("/GUIManager/CanvasHUD/btnPause"); }));
    // Each enemy's weapon lay in its hand and is taken as the fight begins.
    auto holds = [](const char* enemy) {
        const engine::GameObject* e = engine::scripted::findObject(std::string("/") + enemy);
        if (!e) return false;
        for (const PickUpWeapon* hand : e->getComponentsInChildren<PickUpWeapon>())
            if (hand->stickWeapon && hand->stickWeapon->gameObject().name() == std::string(enemy) + " Weapon") return true;
        return false;
    };
    EXPECT_TRUE(waitFor([&] { return holds("Enemy") && holds("Enemy (1)"); }, 3))
        << "Enemy holds its weapon: " << holds("Enemy") << ", Enemy (1): " << holds("Enemy (1)");
    ASSERT_TRUE(press("/GUIManager/CanvasHUD/btnPause"));
    ASSERT_TRUE(waitFor([] { return engine::scripted::pressableButton("/GUIManager/CanvasPanels/PausePanel/Card/BtnMenu"); }));
    ASSERT_TRUE(press("/GUIManager/CanvasPanels/PausePanel/Card/BtnMenu"));
    ASSERT_TRUE(waitFor([&] { return eng->scenes().activeName() == "LevelEditor" && LevelEditor::Instance; }));
    eng->stepFrames(2);
    EXPECT_EQ(doc().pieces.size(), 5u);
    EXPECT_EQ(EditorSession::selected, 3);
    EXPECT_TRUE(engine::scripted::findObject("/Canvas/Settings")->activeInHierarchy());
    // The history came along: the redone saw can be undone again.
    ASSERT_TRUE(press("/Canvas/Toolbar/BtnUndo"));
    EXPECT_EQ(doc().pieces[4].position, (Vec2{0, 6}));
    // The campaign's place is as it was before the TEST.
    EXPECT_EQ(RAMMode::nameMode, "Classic");
    EXPECT_EQ(RAMMode::nameLevel, "4");

    // The saved level is in the player's list, and EDIT there opens it again as it was saved.
    const std::string id = EditorSession::levelId;
    bool listed = false;
    for (const CustomLevelInfo& l : CustomLevelStore::inDataFolder().list())
        listed = listed || l.id == id;
    EXPECT_TRUE(listed);
    EditorSession::resetForTests();
    CustomLevelPlay::setLevelToEdit(id);
    eng->scenes().load("LevelEditor");
    ASSERT_TRUE(waitFor([&] { return LevelEditor::Instance && EditorSession::levelId == id; }));
    eng->stepFrames(2);
    EXPECT_TRUE(doc().pieces == back->pieces);
    EXPECT_TRUE(editor().problems().empty()) << editor().statusLine();

    // The game starts again on the same data folder (a new session and engine, as a new process
    // has): PLAY, CREATE, and the level is on MY LEVELS under the name it was saved with.
    const std::string name = info->name;
    const std::filesystem::path levelFile = CustomLevelStore::inDataFolder().fileOf(id);
    restartOnMenu();
    const std::string rows = "/Canvas/MyLevels/Panel/ListCard/Rows/Row";
    ASSERT_TRUE(pressWhenReady("/Canvas/GUIStart/Buttons/BtnPlay"));
    ASSERT_TRUE(pressWhenReady("/Canvas/GUIContinue/Card/BtnCreate"));
    ASSERT_TRUE(waitFor([] { return shownAt("/Canvas/MyLevels/Panel"); }, 3));
    bool onTheList = false;
    for (int row = 0; shownAt(rows + std::to_string(row)); ++row)
        onTheList = onTheList || labelAt(rows + std::to_string(row) + "/Name") == name;
    EXPECT_TRUE(onTheList) << name << " is not on MY LEVELS";

    // The stored file plays to an end with the bot as `ragfight sim --level FILE --autoplay`
    // plays it: the level check first, then a headless match of its own.
    eng->removeSystem(&inputFrames);
    eng->removeSystem(ui.get());
    eng.reset();
    ui.reset();
    session.reset();
    std::string levelProblems;
    MatchRunOptions run;
    run.scene = CustomLevelPlay::kSceneName;
    run.seed = 3;
    run.autoplay = true;
    run.seconds = 400;
    run.loadContent = [&](engine::Engine& e, const std::filesystem::path& dir) {
        return HeadlessSession::loadContentFolder(e, dir) && CustomLevelPlay::chooseFile(levelFile, levelProblems);
    };
    const MatchResult result = runMatch(run);
    EXPECT_TRUE(levelProblems.empty()) << levelProblems;
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.exitStatus(), 0) << result.toJsonLine();
    EXPECT_TRUE(result.outcome == "won" || result.outcome == "lost") << result.toJsonLine();
    EXPECT_EQ(result.scene, CustomLevelPlay::kSceneName);
}

TEST_F(EditorSessionTest, APieceThatBreaksARuleSaysSoOverItAndTheLevelSavesOnlyAsADraft) {
    openEditor();
    place("ROOM", {0, 0});
    place("PLAYER", {-12, -3});
    place("ENEMY", {6, -13}); // in the floor
    ASSERT_EQ(doc().pieces.size(), 3u);
    bool onPiece = false;
    for (const PieceProblem& p : editor().problems())
        onPiece = onPiece || (p.piece == 2 && p.what.find("inside the arena piece 'Ground'") != std::string::npos);
    EXPECT_TRUE(onPiece);
    bool label = false;
    for (const std::string& t : worldTexts())
        label = label || t.find("inside the arena piece 'Ground'") != std::string::npos;
    EXPECT_TRUE(label) << "no world text over the enemy";
    const auto* panel = engine::scripted::findObject("/Canvas/Settings/Problems")->getComponent<engine::Text>();
    EXPECT_NE(panel->text.find("expected in the open"), std::string::npos) << panel->text;
    EXPECT_EQ(editor().statusLine().find("NOT PLAYABLE"), 0u) << editor().statusLine();

    ASSERT_TRUE(press("/Canvas/Toolbar/BtnTest"));
    EXPECT_EQ(eng->scenes().activeName(), "LevelEditor");
    EXPECT_NE(editor().statusLine().find("TEST needs a playable level"), std::string::npos);
    ASSERT_TRUE(press("/Canvas/Toolbar/BtnSave"));
    EXPECT_NE(editor().statusLine().find("AS A DRAFT"), std::string::npos) << editor().statusLine();
    const auto info = CustomLevelStore::inDataFolder().info(EditorSession::levelId);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->draft);

    // Dragged up out of the floor, the problem and its words go.
    drag(editor().toScreen({6, -13}), editor().toScreen({6, -3}));
    EXPECT_TRUE(editor().problems().empty()) << editor().statusLine();
    eng->stepFrames(1);
    for (const std::string& t : worldTexts())
        EXPECT_EQ(t.find("inside the arena"), std::string::npos) << t;

    // BACK goes to MY LEVELS, where the editor is opened from.
    ASSERT_TRUE(press("/Canvas/Toolbar/BtnBack"));
    ASSERT_TRUE(waitFor([&] {
        const engine::GameObject* panel = engine::scripted::findObject("/Canvas/MyLevels");
        return eng->scenes().activeName() == "Menu" && panel && panel->activeInHierarchy();
    })) << eng->scenes().activeName();
}

TEST_F(EditorSessionTest, TheViewZoomsAboutThePointerAndPansWithFingersAndTheMiddleButton) {
    openEditor();
    auto* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const float size0 = camera->orthographicSize;

    // One wheel notch at a point keeps the world point under it.
    const Vec2 at{900, 250};
    const Vec2 under = editor().toWorld(at);
    in.mouseMove(at);
    in.wheel(1);
    eng->frame();
    EXPECT_LT(camera->orthographicSize, size0);
    EXPECT_NEAR(editor().toWorld(at).x, under.x, 0.05);
    EXPECT_NEAR(editor().toWorld(at).y, under.y, 0.05);

    // Two fingers spread to twice their distance: half the view's size.
    const float size1 = camera->orthographicSize;
    in.pointerDown(1, {600, 360});
    in.pointerDown(2, {700, 360});
    eng->frame();
    for (int s = 1; s <= 5; ++s) {
        in.pointerMove(1, {600.f - 10.f * s, 360});
        in.pointerMove(2, {700.f + 10.f * s, 360});
        eng->frame();
    }
    in.pointerUp(1, {550, 360});
    in.pointerUp(2, {750, 360});
    eng->stepFrames(2);
    EXPECT_NEAR(camera->orthographicSize, size1 / 2, 0.01);
    EXPECT_TRUE(doc().pieces.empty()); // a pinch places and moves nothing

    // The middle button drags the world along with the mouse.
    const Vec2 grab{800, 400};
    const Vec2 held = editor().toWorld(grab);
    in.mouseMove(grab);
    in.middleButton(true);
    eng->frame();
    in.mouseMove(grab + Vec2{120, -60});
    eng->frame();
    in.middleButton(false);
    eng->frame();
    EXPECT_NEAR(editor().toWorld(grab + Vec2{120, -60}).x, held.x, 0.05);
    EXPECT_NEAR(editor().toWorld(grab + Vec2{120, -60}).y, held.y, 0.05);

    // One finger on the open grid does the same.
    const Vec2 from{900, 500}, to{700, 450};
    const Vec2 point = editor().toWorld(from);
    drag(from, to);
    EXPECT_NEAR(editor().toWorld(to).x, point.x, 0.05);
    EXPECT_NEAR(editor().toWorld(to).y, point.y, 0.05);
}

TEST_F(EditorSessionTest, SnapPutsPiecesOnTheGridAndCanBeTurnedOff) {
    openEditor();
    place("LEDGE", {3.3f, -5.2f});
    ASSERT_EQ(doc().pieces.size(), 1u);
    EXPECT_EQ(doc().pieces[0].position, (Vec2{3.5f, -5}));
    ASSERT_TRUE(press("/Canvas/Toolbar/BtnSnap"));
    EXPECT_EQ(engine::scripted::findObject("/Canvas/Toolbar/BtnSnap/Label")->getComponent<engine::Text>()->text,
              "SNAP OFF");
    place("LEDGE", {3.3f, -5.2f});
    ASSERT_EQ(doc().pieces.size(), 2u);
    EXPECT_NEAR(doc().pieces[1].position.x, 3.3f, 0.05);
    EXPECT_NEAR(doc().pieces[1].position.y, -5.2f, 0.05);
}

TEST_F(EditorSessionTest, APaletteTapPlacesInTheMiddleOfTheViewAndADropOnThePaletteTakesItBack) {
    openEditor();
    ASSERT_TRUE(press("/Canvas/Palette/Slot0")); // the room
    ASSERT_EQ(doc().pieces.size(), 1u);
    EXPECT_EQ(doc().pieces[0].prefab, "arena/room");
    EXPECT_EQ(doc().pieces[0].position, EditorSession::view);
    EXPECT_EQ(EditorSession::selected, 0);
    // Dragged from one slot and let go over another: nothing placed.
    drag(centreOf("/Canvas/Palette/Slot8"), centreOf("/Canvas/Palette/Slot2"));
    EXPECT_EQ(doc().pieces.size(), 1u);
    // Nor over the settings panel.
    drag(centreOf("/Canvas/Palette/Slot8"), centreOf("/Canvas/Settings/Title"));
    EXPECT_EQ(doc().pieces.size(), 1u);

    // The keys: Delete takes the selected piece out, Ctrl+Z brings it back, Ctrl+Y takes it again.
    auto key = [&](std::initializer_list<int> keys) {
        for (int k : keys) in.keyDown(k);
        eng->frame();
        for (int k : keys) in.keyUp(k);
        eng->frame();
    };
    constexpr int kDelete = 76, kCtrl = 224, kZ = 29, kY = 28;
    key({kDelete});
    EXPECT_TRUE(doc().pieces.empty());
    key({kCtrl, kZ});
    EXPECT_EQ(doc().pieces.size(), 1u);
    key({kCtrl, kY});
    EXPECT_TRUE(doc().pieces.empty());
}

TEST_F(EditorSessionTest, TheDifficultyEstimatePlaysInTheBackgroundWhileTheEditorGoesOn) {
    // The matches are played by a runner that waits until the test lets it go on: the editor's
    // frames must go on meanwhile and show how far it is.
    std::mutex m;
    std::condition_variable cv;
    bool go = false;
    std::filesystem::path played;
    DifficultyEstimate::runner = [&](const std::filesystem::path& level, const std::vector<uint64_t>& seeds,
                                     const std::function<void(uint64_t, std::optional<EstimateMatch>)>& done) {
        played = level;
        for (uint64_t s : seeds) {
            if (s == 4) {
                std::unique_lock lock(m);
                cv.wait(lock, [&] { return go; });
            }
            // Every other seed won; the matches last 40 to 78 seconds.
            done(s, EstimateMatch{s % 2 == 1, 38.0 + 2.0 * static_cast<double>(s)});
        }
    };
    // However the test ends, the runner is let go and has ended before what it uses goes.
    struct Release {
        std::function<void()> f;
        ~Release() { f(); }
    } release{[&] {
        {
            std::lock_guard lock(m);
            go = true;
        }
        cv.notify_all();
        while (LevelEditor::Instance && LevelEditor::Instance->difficulty().running())
            std::this_thread::yield();
    }};
    openEditor();
    place("ROOM", {0, 0});
    place("PLAYER", {-12, -3});
    place("ENEMY", {6, -3});
    ASSERT_TRUE(editor().problems().empty()) << editor().statusLine();
    // The runner's thread goes at the pace of the machine, not of the virtual clock: the editor's
    // frames run until it has got so far, or ten real seconds have passed.
    auto waitReal = [&](const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            eng->frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    };
    ASSERT_TRUE(press("/Canvas/Toolbar/BtnEstimate"));
    EXPECT_TRUE(waitReal([&] { return editor().statusLine().find("playing 3 of 20") != std::string::npos; }))
        << editor().statusLine();
    // The editor still edits while the matches are out.
    place("SAW", {0, 6});
    EXPECT_EQ(doc().pieces.size(), 4u);
    {
        std::lock_guard lock(m);
        go = true;
    }
    cv.notify_all();
    ASSERT_TRUE(waitReal([&] { return editor().statusLine().find("BOT WINS") != std::string::npos; }))
        << editor().statusLine();
    // Half of 20 won, 59 s a match on average: the campaign level nearest in the bot's win rate.
    const DifficultyEstimate& est = editor().difficulty();
    EXPECT_EQ(est.result().matches, 20);
    EXPECT_FLOAT_EQ(est.result().winRate(), 50.f);
    EXPECT_NEAR(est.result().meanSeconds, 59.0, 1e-9);
    const CampaignDifficulty* near = DifficultyEstimate::nearest(est.result(), editor().campaignDifficulty);
    ASSERT_NE(near, nullptr);
    for (const CampaignDifficulty& l : editor().campaignDifficulty)
        EXPECT_LE(std::fabs(near->winRate - 50.f), std::fabs(l.winRate - 50.f)) << l.level;
    EXPECT_NE(editor().statusLine().find("BOT WINS 50% of 20, 59 s a match: about as hard as " + near->level),
              std::string::npos)
        << editor().statusLine();
    // The level the matches played is the one in the editor then, in the campaign's format.
    std::ifstream in(played);
    const nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(level.is_discarded());
    std::string error;
    const auto back = readLevel(level, palette, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->pieces.size(), 3u);
}

TEST_F(EditorSessionTest, TheBrowsersEstimateTakesItsAnswersBetweenFramesAndEndsOnTheLastOne) {
    // The browser build's starter returns at once and its answers come in later on the game's
    // thread, as the page workers' messages do: here the test answers them between frames.
    std::string handedOver;
    std::vector<uint64_t> asked;
    std::function<void(uint64_t, std::optional<EstimateMatch>)> answer;
    DifficultyEstimate::starter = [&](const std::string& sceneText, const std::vector<uint64_t>& seeds,
                                      std::function<void(uint64_t, std::optional<EstimateMatch>)> done) {
        handedOver = sceneText;
        asked = seeds;
        answer = std::move(done);
    };
    openEditor();
    place("ROOM", {0, 0});
    place("PLAYER", {-12, -3});
    place("ENEMY", {6, -3});
    ASSERT_TRUE(press("/Canvas/Toolbar/BtnEstimate"));
    ASSERT_EQ(asked.size(), 20u);
    ASSERT_TRUE(answer);
    EXPECT_EQ(asked.front(), 1u);
    EXPECT_EQ(asked.back(), 20u);
    // Seeds 1..15 win in 30 s, 16..18 lose in 60 s, two could not be played at all.
    for (uint64_t seed : asked) {
        if (seed <= 18)
            answer(seed, EstimateMatch{seed <= 15, seed <= 15 ? 30.0 : 60.0});
        else
            answer(seed, std::nullopt);
        eng->stepFrames(2);
        if (seed == 7) {
            EXPECT_NE(editor().statusLine().find("ESTIMATE: playing 7 of 20"), std::string::npos) << editor().statusLine();
            EXPECT_TRUE(editor().difficulty().running());
            // The editor edits on while the answers come in.
            place("SAW", {0, 6});
            EXPECT_EQ(doc().pieces.size(), 4u);
        }
    }
    EXPECT_FALSE(editor().difficulty().running());
    const EstimateResult r = editor().difficulty().result();
    EXPECT_EQ(r.matches, 18);
    EXPECT_EQ(r.failed, 2);
    EXPECT_EQ(r.wins, 15);
    EXPECT_NEAR(r.meanSeconds, (15 * 30.0 + 3 * 60.0) / 18, 1e-9);
    EXPECT_NE(editor().statusLine().find("BOT WINS 83% of 18, 35 s a match"), std::string::npos) << editor().statusLine();
    // What was handed over is the level as it stood when ESTIMATE was pressed.
    std::string error;
    const auto back = readLevel(nlohmann::json::parse(handedOver, nullptr, false), palette, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->pieces.size(), 3u);
}

TEST(SimOutputTest, TheEstimateReadsTheOutcomeFromTheResultLineAmongOtherOutput) {
    const struct {
        const char* output;
        std::optional<EstimateMatch> expected;
    } cases[] = {
        {"{\"scene\":\"MyLevel\",\"outcome\":\"won\",\"seconds\":20.5,\"fightSeconds\":16.25}\n", EstimateMatch{true, 16.25}},
        {"[info] loading\n{\"outcome\":\"lost\",\"seconds\":12}\nbuttons\n", EstimateMatch{false, 12.0}},
        {"{\"outcome\":\"timeout\",\"fightSeconds\":400}", EstimateMatch{false, 400.0}},
        {"{\"scene\":\"MyLevel\"}\nnot json {\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = DifficultyEstimate::fromSimOutput(c.output);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.output;
        if (!got) continue;
        EXPECT_EQ(got->won, c.expected->won) << c.output;
        EXPECT_DOUBLE_EQ(got->seconds, c.expected->seconds) << c.output;
    }
}

TEST_F(EditorSessionTest, TheMissionsAndASawsSettingsAreSetFromTheirButtonsAndHeldToTheRules) {
    openEditor();
    place("ROOM", {0, 0});
    place("PLAYER", {-12, -3});
    place("ENEMY", {6, -3});
    auto label = [](const char* path) {
        return engine::scripted::findObject(path)->getComponent<engine::Text>()->text;
    };
    EXPECT_EQ(label("/Canvas/Toolbar/BtnMission/Label"), "HEALTH 30%");
    ASSERT_TRUE(press("/Canvas/Toolbar/BtnMission"));
    EXPECT_EQ(label("/Canvas/Toolbar/BtnMission/Label"), "TIME 60s");
    // Down to 5 seconds: past what a player can meet, said for the level as a whole.
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(press("/Canvas/Toolbar/BtnMissionDown"));
    EXPECT_EQ(doc().missions.seconds, 5);
    EXPECT_NE(editor().statusLine().find("the time mission gives 5.0 seconds (expected 10 to 600)"), std::string::npos)
        << editor().statusLine();
    ASSERT_TRUE(press("/Canvas/Toolbar/BtnMissionUp"));
    EXPECT_TRUE(editor().problems().empty()) << editor().statusLine();
    const nlohmann::json rig = writeLevel(doc()).scene["objects"][0];
    EXPECT_EQ(rig["set"]["Missions:MissionManager.missC"], "COMPLETE_IN");
    EXPECT_EQ(rig["set"]["Missions:MissionManager.completeInSeconds"], 10);
    // Undo takes the missions back step by step too.
    ASSERT_TRUE(press("/Canvas/Toolbar/BtnUndo"));
    EXPECT_EQ(doc().missions.seconds, 5);

    // A sliding saw: its panel has speed and path; the path is drawn as its track.
    place("SLIDING SAW", {-6, 4});
    ASSERT_EQ(EditorSession::selected, 3);
    EXPECT_FALSE(engine::scripted::findObject("/Canvas/Settings/RowHealth")->activeSelf());
    ASSERT_TRUE(press("/Canvas/Settings/RowPath/BtnUp"));
    ASSERT_TRUE(press("/Canvas/Settings/RowSpeed/BtnDown"));
    EXPECT_EQ(doc().pieces[3].travel, 14);
    EXPECT_EQ(doc().pieces[3].speed, 3);
    EXPECT_EQ(label("/Canvas/Settings/RowPath/Value"), "14");
    const engine::GameObject* track = engine::scripted::findObject("/Saw track");
    ASSERT_NE(track, nullptr);
    EXPECT_NEAR(track->transform().position().x, -6 + 7, 1e-4);
    const nlohmann::json saw = writeLevel(doc()).scene["objects"][9];
    EXPECT_EQ(saw["prefab"], "hazards/saw_sliding");
    EXPECT_EQ(saw["set"]["HazardPatrol.travel"], nlohmann::json({14, 0}));
    EXPECT_EQ(saw["set"]["HazardPatrol.speed"], 3);
}
