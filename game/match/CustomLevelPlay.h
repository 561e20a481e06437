#pragma once
// Plays one of the player's own levels (or a level file named on the command line) as the scene
// "MyLevel": the scene's source builds the chosen level document with the match rig it names,
// and the level plays under a progress key of its own ("MYLEVEL_<id>"), so that its missions and
// stars are kept apart from the campaign's and from every other level's. A won play's stars go to
// the level store as the level's best.
#include "engine/assets/JsonFile.h"

#include <filesystem>
#include <string>

namespace engine {
class SceneManager;
}

class CustomLevelPlay {
public:
    /// The scene name the chosen level plays under.
    static constexpr const char* kSceneName = "MyLevel";
    /// The scene the editor's TEST plays a level in.
    static constexpr const char* kTestSceneName = "LevelTest";

    /// Registers the scene with `scenes` (every engine that may play a player's level).
    static void registerScene(engine::SceneManager& scenes);

    /// Chooses what the scene plays next: `doc`, a level document that passed the level check;
    /// `id` the store's id of it (empty for a level file from outside the store), `name` what the
    /// HUD calls it.
    static void choose(const engine::ContentJson& doc, const std::string& id, const std::string& name);
    /// Reads `file`, holds it to the level check and chooses it. False with every problem in
    /// `error` (one a line, naming the file). Needs a running engine with the content loaded.
    static bool chooseFile(const std::filesystem::path& file, std::string& error);
    /// Chooses the store's level `id` from the data folder's store, checked as an import is.
    static bool chooseStored(const std::string& id, std::string& error);

    /// True while the active scene plays a chosen level.
    static bool playing();
    /// True while the active scene is a player's own level, played from MY LEVELS or by the
    /// editor's TEST: such matches pay no coins, or a level made for it would be a coin tap.
    static bool playersLevel();
    /// The store id of the level being played ("" for a file from outside the store).
    static const std::string& playingId();
    /// The progress key the level's missions and stars are kept under.
    static std::string progressKey(const std::string& id);

    /// Called when the level is won with `stars`: keeps them as its best in the store.
    static void recordWin(int stars);

    /// The menu opens MY LEVELS on its next visit (set when a player's level was left).
    static bool takeReturnToMyLevels();
    /// The menu's next visit opens MY LEVELS (the level editor's BACK).
    static void returnToMyLevels();

    /// The level the editor scene opens: a store id, or "" for a new level. MY LEVELS sets it
    /// before it loads the editor.
    static void setLevelToEdit(const std::string& id);
    static const std::string& levelToEdit();

    /// Forgets the choice (tests).
    static void resetForTests();
};
