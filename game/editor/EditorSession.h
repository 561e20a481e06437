#pragma once
// The level being edited, kept while the editor's scene comes and goes: TEST plays the level in a
// scene of its own and the editor opens again where it left off (the level, its undo history,
// the selection, the view). MY LEVELS opens a level with `open`.
#include "game/editor/EditHistory.h"
#include "game/editor/LevelDocument.h"

#include "engine/core/Math.h"

#include <string>

struct EditorSession {
    static inline std::string levelId;      ///< which of the player's levels is open ("" for none yet)
    static inline LevelDocument document;
    static inline EditHistory history;
    static inline int selected = -1;        ///< the selected piece, or -1
    static inline engine::Vec2 view{0, -1}; ///< where the camera looks
    static inline float zoom = 0;           ///< the camera's orthographic size; 0: the scene's own
    static inline bool snap = true;
    /// A TEST of the level is being played: leaving the fight comes back to the editor.
    static inline bool testing = false;
    /// The level as a scene document, for the TEST scene to build.
    static inline nlohmann::json testScene;
    /// The campaign place the game was at before the TEST (the fight leaves it alone).
    static inline std::string modeBeforeTest, levelBeforeTest;

    /// Opens `doc` as the player's level `id` with a fresh history and view.
    static void open(std::string id, LevelDocument doc) {
        levelId = std::move(id);
        document = std::move(doc);
        history.clear();
        selected = -1;
        view = {0, -1};
        zoom = 0;
        testing = false;
    }
    static void resetForTests() { open({}, {}), snap = true, testScene = nlohmann::json(); }
};
