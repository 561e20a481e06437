#pragma once
// The level editor: the arena on a grid, a palette of pieces to drag in, a piece moved by
// dragging it, the view zoomed with the wheel or two fingers and panned with the middle button,
// one finger on the open grid or two fingers; a tap selects a piece and opens the settings
// panel of its fields. Every edit goes through the undo history; the level rules run after each
// one and a piece that breaks one says so over it. TEST plays the level on the match rig and
// comes back here; ESTIMATE has the autoplay bot play it over seeds in the background; SAVE
// keeps it in the data folder (as a draft while it breaks a rule).
#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/editor/DifficultyEstimate.h"
#include "game/editor/LevelCheck.h"
#include "game/editor/LevelDocument.h"
#include "game/match/CustomLevelPlay.h"
#include "game/editor/LiveLevel.h"

#include <memory>
#include <string>
#include <vector>

class LevelEditor : public engine::Component {
    ENGINE_COMPONENT(LevelEditor)
public:
    static inline engine::Ref<LevelEditor> Instance;
    /// The scene TEST plays the level in.
    static constexpr const char* kTestScene = CustomLevelPlay::kTestSceneName;
    /// The editor's own scene, where a TEST comes back to.
    static constexpr const char* kTestReturnScene = "LevelEditor";

    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // ---- the buttons (content binds them) ----
    void back();
    void undo();
    void redo();
    void toggleSnap();
    void toggleMission();
    void missionBy(float step);
    void test();
    void estimate();
    void save();
    void deleteSelected();
    void rotateBy(float degrees);
    void sizeBy(float step);
    void healthBy(float step);
    void weaponBy(int step);
    void speedBy(float step);
    void travelBy(float step);
    void waveBy(int step);

    // ---- the palette (PaletteSlot) ----
    void placeAtViewCentre(int entry);
    void beginPlacing(int entry, engine::Vec2 screen);
    void dragPlacing(engine::Vec2 screen);
    void endPlacing(engine::Vec2 screen);

    // ---- what the editor shows (tests, bench) ----
    const std::vector<PieceProblem>& problems() const { return m_problems; }
    const LiveLevel& live() const { return m_live; }
    /// Where the world point is on the screen (pixels, y down).
    engine::Vec2 toScreen(engine::Vec2 world) const;
    engine::Vec2 toWorld(engine::Vec2 screen) const;
    const std::string& statusLine() const { return m_status; }
    const DifficultyEstimate& difficulty() const { return m_estimate; }

    // ---- content ----
    std::vector<PaletteEntry> palette;
    std::vector<std::string> weapons; ///< what a fighter may hold, "" for nothing, in order
    std::vector<CampaignDifficulty> campaignDifficulty;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::GameObject> settingsPanel;
    engine::Ref<engine::Text> txtTitle, txtProblems, txtStatus, txtSnap, txtMission;
    engine::Ref<engine::GameObject> rowRotate, rowSize, rowHealth, rowWeapon, rowSpeed, rowSpin, rowPath, rowCount;
    engine::Ref<engine::GameObject> btnDelete;
    float rowTop = -70;  ///< the settings panel's first row, from the panel's top (canvas units)
    float rowStep = 68;  ///< and from one row to the next
    float gridStep = 1;
    float snapStep = 0.5f;
    engine::Vec2 gridHalfSize{30, 20};
    float zoomMin = 5, zoomMax = 40;
    float wheelZoom = 1.15f;       ///< the view's size changes by this factor per wheel notch
    float dragThreshold = 10;      ///< screen pixels a press moves before it drags
    engine::Vec2 sizeRange{0.25f, 4};
    engine::Vec2 healthRange{1, 999};
    engine::Vec2 travelRange{0, 40};
    engine::Vec2 waveRange{0, 60};
    engine::Vec2 healthMissionRange{0, 100};
    engine::Vec2 timeMissionRange{0, 900};
    engine::Color problemColor{1, 0.3f, 0.23f, 1};
    engine::Color selectColor{1, 0.83f, 0.28f, 0.4f};
    engine::Color gridColor{1, 1, 1, 0.08f};
    engine::Color axisColor{1, 1, 1, 0.2f};
    engine::Color pathColor{1, 0.85f, 0.3f, 0.7f};
    int gridOrder = -40;      ///< the grid's drawing order: over the arena's backdrop, under its pieces
    int selectionOrder = -30; ///< the selection's mark, just over the grid
    int estimateSeeds = 20;
    std::string levelName = "New level"; ///< what a level saved for the first time is called

private:
    enum class Gesture { None, Press, MovePiece, Pan, Pinch };

    void openChosenLevel();
    void refresh();
    void updatePanel();
    void updateStatus();
    void updateSelectionMark();
    void handlePointers();
    void zoomAround(engine::Vec2 screen, float factor);
    void panByScreen(engine::Vec2 delta);
    void applyView();
    engine::Vec2 snapped(engine::Vec2 p) const;
    /// Changes the selected piece with `edit` through the history.
    template <class F> void changeSelected(F&& edit);
    void commit(const struct LevelEdit& e);
    const PaletteEntry* entryOf(const LevelPiece& p) const;
    void makeGrid();
    void pollEstimate();

    LiveLevel m_live;
    std::vector<PieceProblem> m_problems;
    std::string m_status, m_note;

    Gesture m_gesture = Gesture::None;
    int m_pointer = -1;      ///< the pointer of a one-finger gesture
    engine::Vec2 m_pressAt, m_lastAt;
    int m_hit = -1;          ///< the piece pressed
    engine::Vec2 m_grab;     ///< from the pointer to the pressed piece's position
    float m_pinchDistance = 0, m_pinchZoom = 0;
    engine::Vec2 m_pinchWorld;
    bool m_middle = false;
    engine::Vec2 m_middleAt;

    int m_placing = -1;      ///< the palette entry being dragged in
    engine::Ref<engine::GameObject> m_ghost;
    engine::Ref<engine::GameObject> m_selectMark;

    DifficultyEstimate m_estimate;
    bool m_estimateShown = true;
};
