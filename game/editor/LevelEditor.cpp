// The level editor (LevelEditor.h).
#include "game/editor/LevelEditor.h"

#include "engine/assets/ContentProblems.h"
#include "engine/assets/Documents.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/editor/EditHistory.h"
#include "game/editor/EditorSession.h"
#include "game/match/CustomLevelPlay.h"
#include "game/state/CustomLevelStore.h"
#include "game/state/RAMMode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

// Runs the screen where a player builds a level: it turns pointer, key and button input into edits
// of one document and shows the result. The document, its history, selection and view live in
// EditorSession, outside this component, so they outlast the scene change a test makes. Piece and
// mission edits go through commit, which has the history apply them and then calls refresh to
// rebuild the live pieces, problems, panel, mark and status. A drag moves just the live piece and
// reaches the document on release. Testing and estimating need an empty problem list, while saving
// keeps a faulty level as a draft.
ENGINE_REGISTER_COMPONENT(LevelEditor)

using engine::GameObject;
using engine::Input;
using engine::Vec2;

namespace {

// Rounds to whole numbers unless another format is given: 0.75 with "%.2f" gives "0.75", while
// 29.6 with the default gives "30". The format must take exactly one double, and the result is cut
// at 31 characters.
std::string number(float v, const char* format = "%.0f") {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, static_cast<double>(v));
    return buf;
}

// Finds the text that shows a row's figure. Null when the row is not set, has no object named
// "Value", or that object has no Text, so callers must check.
engine::Text* valueOf(const engine::Ref<GameObject>& row) {
    if (!row) return nullptr;
    engine::Transform* t = row->transform().find("Value");
    return t ? t->gameObject().getComponent<engine::Text>() : nullptr;
}

void show(const engine::Ref<GameObject>& row, bool on) {
    if (row && row->activeSelf() != on) row->setActive(on);
}

// Writes only when the words differ, so an unchanged text is left untouched however often the
// panel or status is updated.
void setText(const engine::Ref<engine::Text>& t, const std::string& words) {
    if (t && t->text != words) t->text = words;
}

// Makes a readable name from a prefab path: "weapons/long_sword" becomes "LONG SWORD". An empty
// path, or one ending in a slash, gives "NONE".
std::string stem(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string s = slash == std::string::npos ? path : path.substr(slash + 1);
    for (char& c : s)
        c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s.empty() ? "NONE" : s;
}

} // namespace

// Ties the names used in content to the members here. A string changed on this side must be
// changed in the content that uses it as well, or the value or button no longer finds its member.
void LevelEditor::reflect(engine::Fields& f) {
    f("palette", palette);
    f("weapons", weapons);
    f("campaignDifficulty", campaignDifficulty);
    f("camera", camera);
    f("settingsPanel", settingsPanel);
    f("txtTitle", txtTitle);
    f("txtProblems", txtProblems);
    f("txtStatus", txtStatus);
    f("txtSnap", txtSnap);
    f("txtMission", txtMission);
    f("rowRotate", rowRotate);
    f("rowSize", rowSize);
    f("rowHealth", rowHealth);
    f("rowWeapon", rowWeapon);
    f("rowSpeed", rowSpeed);
    f("rowSpin", rowSpin);
    f("rowPath", rowPath);
    f("rowCount", rowCount);
    f("btnDelete", btnDelete);
    f("rowTop", rowTop);
    f("rowStep", rowStep);
    f("gridStep", gridStep);
    f("snapStep", snapStep);
    f("gridHalfSize", gridHalfSize);
    f("zoomMin", zoomMin);
    f("zoomMax", zoomMax);
    f("wheelZoom", wheelZoom);
    f("dragThreshold", dragThreshold);
    f("sizeRange", sizeRange);
    f("healthRange", healthRange);
    f("travelRange", travelRange);
    f("waveRange", waveRange);
    f("healthMissionRange", healthMissionRange);
    f("timeMissionRange", timeMissionRange);
    f("problemColor", problemColor);
    f("selectColor", selectColor);
    f("gridColor", gridColor);
    f("axisColor", axisColor);
    f("pathColor", pathColor);
    f("gridOrder", gridOrder);
    f("selectionOrder", selectionOrder);
    f("estimateSeeds", estimateSeeds);
    f("levelName", levelName);
    f.handler("back", &LevelEditor::back);
    f.handler("undo", &LevelEditor::undo);
    f.handler("redo", &LevelEditor::redo);
    f.handler("toggleSnap", &LevelEditor::toggleSnap);
    f.handler("toggleMission", &LevelEditor::toggleMission);
    f.handler("missionBy", &LevelEditor::missionBy);
    f.handler("test", &LevelEditor::test);
    f.handler("estimate", &LevelEditor::estimate);
    f.handler("save", &LevelEditor::save);
    f.handler("deleteSelected", &LevelEditor::deleteSelected);
    f.handler("rotateBy", &LevelEditor::rotateBy);
    f.handler("sizeBy", &LevelEditor::sizeBy);
    f.handler("healthBy", &LevelEditor::healthBy);
    f.handler("weaponBy", &LevelEditor::weaponBy);
    f.handler("speedBy", &LevelEditor::speedBy);
    f.handler("travelBy", &LevelEditor::travelBy);
    f.handler("waveBy", &LevelEditor::waveBy);
    f.handler("placeAtViewCentre", &LevelEditor::placeAtViewCentre);
}

void LevelEditor::awake() {
    Instance = this;
}

// The order matters: the session must hold a document and a zoom before applyView, and the
// selection mark must exist before refresh, which places it.
void LevelEditor::start() {
    // The editor's arena stands still: nothing placed here fights, falls or spins.
    engine::Time::timeScale = 0;
    if (EditorSession::testing) {
        // Back from a TEST: everything is as it was left.
        EditorSession::testing = false;
        // The test cleared the level name and the fight may have changed the mode, so both go back
        // to what test() stored before it left.
        RAMMode::nameMode = EditorSession::modeBeforeTest;
        RAMMode::nameLevel = EditorSession::levelBeforeTest;
    } else {
        openChosenLevel();
    }
    engine::SceneManager& scenes = engine::sceneManager();
    // Registered once, as the scene manager outlives this component. The loader captures nothing
    // and reads the session's scene when it runs, so each later test builds the level as it was
    // last written.
    if (!scenes.hasScene(kTestScene))
        scenes.registerScene(kTestScene, [](engine::Scene& scene) {
            engine::ContentProblems problems;
            const bool ok = engine::buildSceneDocument(EditorSession::testScene, "level test", scene, problems);
            if (!ok) problems.log();
            return ok;
        });
    // A zoom of zero or less means none has been chosen yet, so the camera's own size is the
    // starting zoom. After a test the session's zoom is already set and is kept.
    if (EditorSession::zoom <= 0 && camera) EditorSession::zoom = camera->orthographicSize;
    makeGrid();
    GameObject& mark = engine::Engine::current().activeScene().createObject("Selection");
    auto& r = mark.addComponent<engine::SpriteRenderer>();
    r.shape = engine::SpriteShape::RoundedBox;
    r.color = selectColor;
    r.sortingOrder = selectionOrder;
    mark.setActive(false);
    m_selectMark = &mark;
    applyView();
    refresh();
}

void LevelEditor::openChosenLevel() {
    // MY LEVELS names the level to open (none: a new one).
    const std::string id = CustomLevelPlay::levelToEdit();
    if (id.empty()) {
        EditorSession::open({}, {});
        return;
    }
    std::string error;
    const CustomLevelStore store = CustomLevelStore::inDataFolder();
    std::optional<LevelDocument> doc;
    // The stored document is written out as text and parsed again to get the JSON type readLevel
    // takes. Both load and readLevel report through the same error string, so the note below fits
    // either failure.
    if (const auto text = store.load(id, error)) doc = readLevel(nlohmann::json::parse(text->dump()), palette, error);
    if (!doc) {
        // The editor opens on an empty level rather than on nothing; the status says why.
        EditorSession::open({}, {});
        // Set before start() reaches refresh, whose updateStatus puts the note in front of the
        // status line.
        m_note = "COULD NOT OPEN " + id + ": " + error;
        return;
    }
    EditorSession::open(id, std::move(*doc));
}

// Time scale is global, so it must be set running again here or the next scene would stand still.
void LevelEditor::onDestroy() {
    m_live.clear();
    engine::Time::timeScale = 1;
    // Cleared only if it still points here: another editor may already have put itself there in
    // its awake, and must not be wiped.
    if (Instance == this) Instance = nullptr;
}

// Lays one thin sprite per grid line under a common parent. The lines run both ways from the
// origin, so 0 always has a line, drawn in the axis colour.
void LevelEditor::makeGrid() {
    engine::Scene& scene = engine::Engine::current().activeScene();
    GameObject& grid = scene.createObject("Grid");
    auto line = [&](Vec2 at, Vec2 size, bool axis) {
        GameObject& go = scene.createObject("Line", &grid.transform());
        go.transform().setPosition({at, 0});
        auto& r = go.addComponent<engine::SpriteRenderer>();
        r.size = size;
        r.color = axis ? axisColor : gridColor;
        r.sortingOrder = gridOrder;
    };
    // The floor of 0.1 keeps a zero or negative step from dividing by zero or asking for an
    // endless number of lines.
    const float step = std::max(gridStep, 0.1f);
    // The counts are cut to whole steps: a half size of 20.5 with a step of 2 gives 10 lines on
    // each side of the axis, 21 in all.
    const int nx = static_cast<int>(gridHalfSize.x / step), ny = static_cast<int>(gridHalfSize.y / step);
    for (int i = -nx; i <= nx; ++i)
        line({i * step, 0}, {0.05f, 2 * gridHalfSize.y}, i == 0);
    for (int j = -ny; j <= ny; ++j)
        line({0, j * step}, {2 * gridHalfSize.x, 0.05f}, j == 0);
}

// ------------------------------------------------------------------ the view

Vec2 LevelEditor::toScreen(Vec2 world) const {
    return camera ? camera->worldToScreen(world) : world;
}

Vec2 LevelEditor::toWorld(Vec2 screen) const {
    return camera ? camera->screenToWorld(screen) : screen;
}

// Copies the session's zoom and view to the camera. The clamped zoom is written back to the
// session, so repeated zooming at a limit does not build up an excess that must be undone first.
// The camera's z is kept.
void LevelEditor::applyView() {
    if (!camera) return;
    EditorSession::zoom = engine::clampf(EditorSession::zoom, zoomMin, zoomMax);
    camera->orthographicSize = EditorSession::zoom;
    const engine::Vec3 p = camera->transform().position();
    camera->transform().setPosition({EditorSession::view, p.z});
}

// Keeps the world point under the cursor in place. With the view at 0 and the cursor over x = 10,
// a factor of 0.5 leaves the cursor over 5; shifting the view by 10 - 5 puts 10 back under it.
void LevelEditor::zoomAround(Vec2 screen, float factor) {
    if (!camera) return;
    const Vec2 before = toWorld(screen);
    EditorSession::zoom *= factor;
    // Must come before the second measurement, so that the shift is worked out from the zoom
    // really reached after clamping.
    applyView();
    const Vec2 after = toWorld(screen);
    EditorSession::view = EditorSession::view + (before - after);
    applyView();
}

void LevelEditor::panByScreen(Vec2 delta) {
    if (!camera) return;
    // The difference of two converted points turns a screen distance into a world distance,
    // whatever the camera's position. It is subtracted from the view so that the level follows the
    // pointer.
    const Vec2 a = toWorld({0, 0}), b = toWorld(delta);
    EditorSession::view = EditorSession::view - (b - a);
    applyView();
}

// Rounds each axis to the nearest multiple of the step: with a step of 0.5, 1.3 becomes 1.5. With
// snapping off, or a step of zero or less, the point comes back unchanged.
Vec2 LevelEditor::snapped(Vec2 p) const {
    if (!EditorSession::snap || snapStep <= 0) return p;
    return {std::round(p.x / snapStep) * snapStep, std::round(p.y / snapStep) * snapStep};
}

// ------------------------------------------------------------------ the frame

void LevelEditor::update() {
    // Set again each frame, so a change made elsewhere does not leave the arena running.
    engine::Time::timeScale = 0;
    Input& in = Input::instance();
    // The negative exponent turns the direction round: with a wheelZoom of 1.25, one notch of +1
    // multiplies the zoom by 0.8, and a smaller orthographic size brings the view closer.
    if (in.wheelDelta() != 0) zoomAround(in.mousePosition(), std::pow(wheelZoom, -in.wheelDelta()));
    if (in.middleButtonDown()) {
        // The first frame of a press only records the position; without that, the view would jump
        // by the distance from wherever the last middle drag ended.
        if (m_middle) panByScreen(in.mousePosition() - m_middleAt);
        m_middle = true;
        m_middleAt = in.mousePosition();
    } else {
        m_middle = false;
    }
    const bool ctrl = in.getKey(224) || in.getKey(228); // left and right Ctrl
    if (ctrl && in.getKeyDown(29)) undo();              // Z
    if (ctrl && in.getKeyDown(28)) redo();              // Y
    if (in.getKeyDown(76)) deleteSelected();            // Delete
    handlePointers();
    pollEstimate();
}

// Runs one gesture at a time. A press becomes a tap, a piece drag or a pan, depending on how far
// it moves and whether it began on a piece; a second finger turns it into a pinch. Only a piece
// drag can change the document, and only on release.
void LevelEditor::handlePointers() {
    Input& in = Input::instance();
    std::vector<const engine::Pointer*> free;
    for (const engine::Pointer& p : in.pointers())
        if (!p.consumedByUi && (p.down || p.releasedThisFrame)) free.push_back(&p);
    int downCount = 0;
    for (const engine::Pointer* p : free)
        downCount += p->down;

    if (downCount >= 2) {
        std::vector<const engine::Pointer*> down;
        for (const engine::Pointer* p : free)
            if (p->down) down.push_back(p);
        const engine::Pointer *a = down[0], *b = down[1];
        const Vec2 mid = (a->position + b->position) * 0.5f;
        // At least one screen unit, because the zoom is divided by this distance when the fingers
        // meet.
        const float dist = std::max((a->position - b->position).length(), 1.f);
        if (m_gesture != Gesture::Pinch) {
            // A second finger cancels a piece drag. The document still holds the position from
            // before the drag, so the live piece is put back there.
            if (m_gesture == Gesture::MovePiece) m_live.moveTo(m_hit, EditorSession::document.pieces[m_hit].position);
            m_gesture = Gesture::Pinch;
            m_pinchDistance = dist;
            m_pinchZoom = EditorSession::zoom;
            m_pinchWorld = toWorld(mid);
        } else {
            // Worked out from the values at the pinch's start, so rounding does not add up over
            // the frames. Fingers going from 200 to 400 apart take a zoom of 10 to 5, which is
            // closer in.
            EditorSession::zoom = m_pinchZoom * m_pinchDistance / dist;
            applyView();
            // The world point that was under the fingers' middle stays under it.
            EditorSession::view = EditorSession::view + (m_pinchWorld - toWorld(mid));
            applyView();
        }
        return;
    }
    if (m_gesture == Gesture::Pinch) {
        if (downCount == 0) m_gesture = Gesture::None;
        return; // the rest of a pinch does not turn into a drag
    }
    // While a palette piece is being dragged in, beginPlacing, dragPlacing and endPlacing own the
    // pointer; no press on the arena may start meanwhile.
    if (m_placing >= 0) return;

    const engine::Pointer* p = nullptr;
    // With no gesture under way only a fresh press counts; after that only the pointer that began
    // the gesture is followed, so another one cannot take it over.
    for (const engine::Pointer* q : free)
        if (m_gesture == Gesture::None ? q->pressedThisFrame : q->id == m_pointer) p = q;
    if (!p) {
        // The pointer can vanish without its release being seen here. The gesture is then dropped,
        // or no new press could ever start.
        if (m_gesture != Gesture::None && !in.pointer(m_pointer)) m_gesture = Gesture::None;
        return;
    }
    const Vec2 world = toWorld(p->position);
    if (m_gesture == Gesture::None) {
        m_gesture = Gesture::Press;
        m_pointer = p->id;
        m_pressAt = m_lastAt = p->position;
        m_hit = m_live.pieceAt(world);
        // The offset from the pointer to the piece's origin keeps the piece from jumping to the
        // pointer. A piece at x = 4 grabbed at 4.5 gives -0.5, so moving the pointer to 7.5 puts
        // the piece at 7.
        if (m_hit >= 0) m_grab = EditorSession::document.pieces[static_cast<size_t>(m_hit)].position - world;
    }
    // Measured on the screen rather than in the world, so a shaky tap is told from a drag equally
    // well at any zoom.
    if (m_gesture == Gesture::Press && (p->position - m_pressAt).length() > dragThreshold) {
        m_gesture = m_hit >= 0 ? Gesture::MovePiece : Gesture::Pan;
        if (m_hit >= 0 && EditorSession::selected != m_hit) {
            EditorSession::selected = m_hit;
            updatePanel();
        }
    }
    if (m_gesture == Gesture::MovePiece) {
        // Moves only the live piece. The document waits for the release, so a whole drag is one
        // step to undo.
        m_live.moveTo(m_hit, snapped(world + m_grab));
        updateSelectionMark();
    } else if (m_gesture == Gesture::Pan) {
        panByScreen(p->position - m_lastAt);
    }
    m_lastAt = p->position;
    if (p->releasedThisFrame) {
        if (m_gesture == Gesture::Press) {
            // A tap on empty ground has a hit of -1, which clears the selection.
            EditorSession::selected = m_hit;
            updatePanel();
            updateSelectionMark();
        } else if (m_gesture == Gesture::MovePiece) {
            LevelPiece moved = EditorSession::document.pieces[static_cast<size_t>(m_hit)];
            const Vec2 to = snapped(world + m_grab);
            if (to.x != moved.position.x || to.y != moved.position.y) {
                const LevelPiece before = moved;
                moved.position = to;
                commit(LevelEdit::change(m_hit, before, moved));
            } else {
                // Dropped where it started, the piece makes no history entry; refresh rebuilds the
                // live level from the document.
                refresh();
            }
        }
        m_gesture = Gesture::None;
        m_pointer = -1;
    }
}

// ------------------------------------------------------------------ edits

void LevelEditor::commit(const LevelEdit& e) {
    if (EditorSession::history.perform(EditorSession::document, e)) {
        m_note.clear();
        refresh();
    }
}

// Gives the edit a copy of the selected piece and commits only if the copy came out different. An
// edit that does not suit the piece's role, or a value already at its limit, therefore leaves
// nothing to undo. With no valid selection it does nothing.
template <class F> void LevelEditor::changeSelected(F&& edit) {
    const int i = EditorSession::selected;
    if (i < 0 || i >= static_cast<int>(EditorSession::document.pieces.size())) return;
    const LevelPiece before = EditorSession::document.pieces[static_cast<size_t>(i)];
    LevelPiece after = before;
    edit(after);
    if (!(after == before)) commit(LevelEdit::change(i, before, after));
}

void LevelEditor::undo() {
    if (EditorSession::history.undo(EditorSession::document)) {
        // Undoing an add can leave the selection past the end of the list, so it is cleared before
        // anything uses it as an index.
        if (EditorSession::selected >= static_cast<int>(EditorSession::document.pieces.size()))
            EditorSession::selected = -1;
        m_note = "undone";
        refresh();
    }
}

void LevelEditor::redo() {
    if (EditorSession::history.redo(EditorSession::document)) {
        m_note = "redone";
        refresh();
    }
}

void LevelEditor::deleteSelected() {
    const int i = EditorSession::selected;
    if (i < 0 || i >= static_cast<int>(EditorSession::document.pieces.size())) return;
    // Cleared before the commit, whose refresh would otherwise select the piece that moves into
    // the freed index.
    EditorSession::selected = -1;
    commit(LevelEdit::remove(i, EditorSession::document.pieces[static_cast<size_t>(i)]));
}

void LevelEditor::rotateBy(float degrees) {
    changeSelected([&](LevelPiece& p) {
        // The added turn keeps steps backwards from going negative: 0 - 15 + 360 gives 345, and
        // 350 + 15 + 360 gives 5. This holds for steps down to -360.
        p.rotation = std::fmod(p.rotation + degrees + 360.f, 360.f);
    });
}

void LevelEditor::sizeBy(float step) {
    changeSelected([&](LevelPiece& p) {
        if (p.hasSize()) p.size = engine::clampf(p.size + step, sizeRange.x, sizeRange.y);
    });
}

void LevelEditor::healthBy(float step) {
    changeSelected([&](LevelPiece& p) {
        // Clamped as a float and then cut to a whole number, so a step of 2.5 on 50 gives 52.
        if (p.isFighter())
            p.health = static_cast<int>(engine::clampf(static_cast<float>(p.health) + step, healthRange.x, healthRange.y));
    });
}

void LevelEditor::weaponBy(int step) {
    if (weapons.empty()) return;
    changeSelected([&](LevelPiece& p) {
        if (!p.isFighter()) return;
        const int n = static_cast<int>(weapons.size());
        int at = static_cast<int>(std::find(weapons.begin(), weapons.end(), p.weapon) - weapons.begin());
        // A weapon that is not in the list counts as the first one, so a step of 1 from it lands
        // on the second.
        if (at >= n) at = 0;
        // The remainder of a negative number is negative in C++, hence the second one: with 4
        // weapons, stepping -1 from index 0 gives -1, then 3, the last weapon.
        p.weapon = weapons[static_cast<size_t>(((at + step) % n + n) % n)];
    });
}

void LevelEditor::speedBy(float step) {
    changeSelected([&](LevelPiece& p) {
        // Not clamped, unlike size and path, so the speed can pass through zero and turn negative.
        if (p.role == "saw" || p.role == "slidingSaw") p.speed += step;
    });
}

void LevelEditor::travelBy(float step) {
    changeSelected([&](LevelPiece& p) {
        if (p.role == "slidingSaw") p.travel = engine::clampf(p.travel + step, travelRange.x, travelRange.y);
    });
}

void LevelEditor::waveBy(int step) {
    changeSelected([&](LevelPiece& p) {
        if (p.role == "spawner")
            p.waveCount = static_cast<int>(engine::clampf(static_cast<float>(p.waveCount + step), waveRange.x, waveRange.y));
    });
}

void LevelEditor::toggleSnap() {
    EditorSession::snap = !EditorSession::snap;
    updateStatus();
}

void LevelEditor::toggleMission() {
    LevelMissions m = EditorSession::document.missions;
    m.healthMission = !m.healthMission;
    commit(LevelEdit::missions(EditorSession::document.missions, m));
}

// Steps only the figure of the mission in use; the other keeps its value for when toggleMission
// switches back.
void LevelEditor::missionBy(float step) {
    LevelMissions m = EditorSession::document.missions;
    if (m.healthMission)
        m.healthLeft = engine::clampf(m.healthLeft + step, healthMissionRange.x, healthMissionRange.y);
    else
        m.seconds = engine::clampf(m.seconds + step, timeMissionRange.x, timeMissionRange.y);
    if (!(m == EditorSession::document.missions)) commit(LevelEdit::missions(EditorSession::document.missions, m));
}

// ------------------------------------------------------------------ the palette

void LevelEditor::placeAtViewCentre(int entry) {
    if (entry < 0 || entry >= static_cast<int>(palette.size())) return;
    LevelDocument& doc = EditorSession::document;
    const LevelPiece p = doc.makePiece(palette[static_cast<size_t>(entry)], snapped(EditorSession::view));
    // The current size is the index the new piece will get. It is selected before the commit so
    // that the refresh in there already opens its panel.
    EditorSession::selected = static_cast<int>(doc.pieces.size());
    commit(LevelEdit::add(static_cast<int>(doc.pieces.size()), p));
}

// Starts dragging a piece from the palette. The ghost is a loose prefab instance, known to neither
// the document nor m_live. A spawner, or a prefab that does not load, has no ghost but is still
// placed on release.
void LevelEditor::beginPlacing(int entry, Vec2 screen) {
    if (entry < 0 || entry >= static_cast<int>(palette.size())) return;
    m_placing = entry;
    // The piece itself follows the finger until it is let go.
    const engine::Prefab prefab = engine::Prefab::load(palette[static_cast<size_t>(entry)].prefab);
    if (prefab && palette[static_cast<size_t>(entry)].role != "spawner")
        m_ghost = &engine::Engine::current().instantiate(*prefab, engine::Vec3{snapped(toWorld(screen)), 0}, 0);
}

void LevelEditor::dragPlacing(Vec2 screen) {
    if (m_placing < 0) return;
    if (GameObject* g = m_ghost.get()) g->transform().setPosition({snapped(toWorld(screen)), 0});
}

void LevelEditor::endPlacing(Vec2 screen) {
    if (m_placing < 0) return;
    if (GameObject* g = m_ghost.get()) engine::Engine::current().destroy(*g);
    m_ghost = nullptr;
    const int entry = m_placing;
    // Reset before the check below, so a drop over the UI ends the placing too and pointers work
    // on the arena again.
    m_placing = -1;
    // Let go over the palette or a panel: the piece goes back.
    if (engine::UiSystem::raycast(screen)) return;
    LevelDocument& doc = EditorSession::document;
    const LevelPiece p = doc.makePiece(palette[static_cast<size_t>(entry)], snapped(toWorld(screen)));
    EditorSession::selected = static_cast<int>(doc.pieces.size());
    commit(LevelEdit::add(static_cast<int>(doc.pieces.size()), p));
}

// ------------------------------------------------------------------ what is shown

void LevelEditor::refresh() {
    LiveLevelStyle style;
    style.problemColor = problemColor;
    style.pathColor = pathColor;
    m_problems = m_live.rebuild(EditorSession::document, style);
    if (EditorSession::selected >= static_cast<int>(EditorSession::document.pieces.size())) EditorSession::selected = -1;
    updatePanel();
    updateSelectionMark();
    updateStatus();
}

// Both prefab and role must match, since entries may share a prefab. Null when the palette has no
// such entry; the panel then names the piece after its prefab.
const PaletteEntry* LevelEditor::entryOf(const LevelPiece& p) const {
    for (const PaletteEntry& e : palette)
        if (e.prefab == p.prefab && e.role == p.role) return &e;
    return nullptr;
}

void LevelEditor::updateSelectionMark() {
    GameObject* mark = m_selectMark.get();
    if (!mark) return;
    const int i = EditorSession::selected;
    if (i < 0 || i >= static_cast<int>(m_live.size())) {
        if (mark->activeSelf()) mark->setActive(false);
        return;
    }
    const WorldBox b = m_live.bounds(i);
    mark->transform().setPosition({b.center(), 0});
    // The 0.8 added to each side's length leaves a margin of 0.4 all round: a piece 2 by 1 gets a
    // mark of 2.8 by 1.8.
    if (auto* r = mark->getComponent<engine::SpriteRenderer>()) r->size = b.max - b.min + Vec2{0.8f, 0.8f};
    if (!mark->activeSelf()) mark->setActive(true);
}

void LevelEditor::updatePanel() {
    const int i = EditorSession::selected;
    const bool any = i >= 0 && i < static_cast<int>(EditorSession::document.pieces.size());
    if (settingsPanel && settingsPanel->activeSelf() != any) settingsPanel->setActive(any);
    if (!any) return;
    const LevelPiece& p = EditorSession::document.pieces[static_cast<size_t>(i)];
    const PaletteEntry* e = entryOf(p);
    std::string title = e ? e->label : stem(p.prefab);
    if (p.role == "enemy") title += "  " + p.layer;
    setText(txtTitle, title);
    // The rows the piece has, one under another from the first row's place down.
    const std::pair<const engine::Ref<GameObject>*, bool> rows[] = {
        {&rowRotate, p.role != "spawner"},    {&rowSize, p.hasSize()},
        {&rowHealth, p.isFighter()},          {&rowWeapon, p.isFighter()},
        {&rowSpeed, p.role == "slidingSaw"},  {&rowSpin, p.role == "saw"},
        {&rowPath, p.role == "slidingSaw"},   {&rowCount, p.role == "spawner"}};
    float y = rowTop;
    for (const auto& [row, on] : rows) {
        show(*row, on);
        // A hidden or unset row takes no space, so the next one closes up. With rowTop 100 and
        // rowStep 40 a spinning saw has its rotation at 100, size at 60 and spin at 20, and the
        // delete button at -20 - 8 = -28.
        if (!on || !*row) continue;
        if (auto* rt = (*row)->getComponent<engine::RectTransform>()) rt->anchoredPosition.y = y;
        y -= rowStep;
    }
    if (btnDelete)
        if (auto* rt = btnDelete->getComponent<engine::RectTransform>()) rt->anchoredPosition.y = y - rowStep * 0.2f;
    auto value = [](const engine::Ref<GameObject>& row, const std::string& words) {
        if (engine::Text* t = valueOf(row); t && t->text != words) t->text = words;
    };
    value(rowRotate, number(p.rotation) + "\xC2\xB0");
    value(rowSize, number(p.size, "%.2f"));
    value(rowHealth, std::to_string(p.health));
    value(rowWeapon, p.weapon.empty() ? "NONE" : stem(p.weapon));
    value(rowSpeed, number(p.speed, "%.1f"));
    value(rowSpin, number(p.speed));
    value(rowPath, number(p.travel, "%.0f"));
    value(rowCount, std::to_string(p.waveCount));
    std::string words;
    // Lists this piece's problems one to a line; those of the level as a whole have a negative
    // index and show up only in the status.
    for (const PieceProblem& pr : m_problems)
        if (pr.piece == i) words += (words.empty() ? "" : "\n") + pr.what;
    setText(txtProblems, words);
}

void LevelEditor::updateStatus() {
    const LevelMissions& m = EditorSession::document.missions;
    setText(txtMission, m.healthMission ? "HEALTH " + number(m.healthLeft) + "%" : "TIME " + number(m.seconds) + "s");
    setText(txtSnap, EditorSession::snap ? "SNAP ON" : "SNAP OFF");
    std::string line;
    if (m_problems.empty()) {
        line = "PLAYABLE: " + std::to_string(EditorSession::document.pieces.size()) + " pieces";
    } else {
        // The level's own problems first (those on a piece stand over it too).
        const PieceProblem* first = &m_problems.front();
        for (const PieceProblem& p : m_problems)
            if (p.piece < 0) {
                first = &p;
                break;
            }
        line = "NOT PLAYABLE YET: " + first->what;
        // The count leaves out the one already named: three problems give "(+2 more)".
        if (m_problems.size() > 1) line += " (+" + std::to_string(m_problems.size() - 1) + " more)";
    }
    if (!m_note.empty()) line = m_note + "  |  " + line;
    m_status = line;
    setText(txtStatus, line);
}

// ------------------------------------------------------------------ test, estimate, save, back

void LevelEditor::test() {
    if (!m_problems.empty()) {
        m_note = "TEST needs a playable level";
        updateStatus();
        return;
    }
    // Kept in the session because this component goes away with its scene, while the test scene's
    // loader still needs the document. The flag set next tells start() to resume rather than open
    // a level.
    EditorSession::testScene = writeLevel(EditorSession::document).scene;
    EditorSession::testing = true;
    EditorSession::modeBeforeTest = RAMMode::nameMode;
    EditorSession::levelBeforeTest = RAMMode::nameLevel;
    // A level outside the campaign: the fight opens no next level and keeps no campaign stars.
    RAMMode::nameLevel.clear();
    // Without this the fight would begin with time still stopped by the editor.
    engine::Time::timeScale = 1;
    engine::sceneManager().load(kTestScene);
}

// Starts bot matches on the level as it stands now and returns at once; pollEstimate follows them
// from update. Later edits do not alter the level being played, as it was handed over as text.
void LevelEditor::estimate() {
    if (m_estimate.running()) return;
    if (!m_problems.empty()) {
        m_note = "ESTIMATE needs a playable level";
        updateStatus();
        return;
    }
    std::filesystem::path work = CustomLevelStore::inDataFolder().folder();
    // With no data folder to work in, the system's temporary folder is used.
    if (work.empty()) work = std::filesystem::temp_directory_path() / "ragfight-estimate";
    work /= "estimate.level";
    if (!m_estimate.start(writeLevel(EditorSession::document).scene.dump(1), estimateSeeds, work)) {
        m_note = DifficultyEstimate::available() ? "ESTIMATE could not start" : "ESTIMATE is not available in this build";
    } else {
        m_note = "ESTIMATE: playing 0 of " + std::to_string(m_estimate.total());
        // Lets pollEstimate report again; it does nothing while this is true.
        m_estimateShown = false;
    }
    updateStatus();
}

void LevelEditor::pollEstimate() {
    if (m_estimateShown) return;
    if (m_estimate.running()) {
        const std::string note =
            "ESTIMATE: playing " + std::to_string(m_estimate.done()) + " of " + std::to_string(m_estimate.total());
        // Updates the status only when the note differs. An edit during the run clears the note,
        // and the progress then returns on the next frame.
        if (note != m_note) {
            m_note = note;
            updateStatus();
        }
        return;
    }
    // Set as soon as the run is over, so the result is written and logged once rather than every
    // frame.
    m_estimateShown = true;
    const EstimateResult r = m_estimate.result();
    if (r.matches == 0) {
        m_note = "ESTIMATE: no match could be played";
    } else {
        m_note = "BOT WINS " + number(r.winRate()) + "% of " + std::to_string(r.matches) + ", " +
                 number(static_cast<float>(r.meanSeconds)) + " s a match";
        if (const CampaignDifficulty* near = DifficultyEstimate::nearest(r, campaignDifficulty))
            m_note += ": about as hard as " + near->level;
    }
    // In the log too: the figures of a run of the editor can be read back from it.
    engine::log::info("level editor: {}", m_note);
    updateStatus();
}

void LevelEditor::save() {
    CustomLevelStore store = CustomLevelStore::inDataFolder();
    const engine::ContentJson doc = engine::ContentJson::parse(writeLevel(EditorSession::document).scene.dump());
    // A level that breaks a rule is kept as a draft: MY LEVELS edits it but does not play it.
    const bool draft = !m_problems.empty();
    std::string error;
    bool ok = false;
    // A level never saved, or one the store no longer knows, gets a new entry; otherwise the
    // existing one is overwritten under the same id.
    if (EditorSession::levelId.empty() || !store.info(EditorSession::levelId)) {
        if (auto id = store.create(levelName, doc, draft, error)) {
            // Kept so that the next save updates this entry instead of creating another.
            EditorSession::levelId = *id;
            ok = true;
        }
    } else {
        ok = store.save(EditorSession::levelId, doc, draft, error);
    }
    // Makes the saved level the one openChosenLevel picks when the editor is next opened, unless
    // another is chosen first.
    if (ok) CustomLevelPlay::setLevelToEdit(EditorSession::levelId);
    if (!ok)
        m_note = "NOT SAVED: " + error;
    else
        m_note = draft ? "SAVED " + EditorSession::levelId + " AS A DRAFT" : "SAVED " + EditorSession::levelId;
    updateStatus();
}

void LevelEditor::back() {
    engine::Time::timeScale = 1;
    // Back where the editor was opened from: MY LEVELS in the menu.
    CustomLevelPlay::returnToMyLevels();
    engine::sceneManager().load(0);
}
