/*
 * Keeps one process-wide choice of level and builds the play scene from it. The choose functions
 * fill the choice, and loading the registered scene reads it, sets up RAMMode and builds the
 * objects; a load with no choice made fails. The remaining statics carry notes from one scene to
 * another: which level to edit, and whether the menu should open the player's list.
 */
#include "game/match/CustomLevelPlay.h"

#include "engine/assets/Documents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/state/CustomLevelStore.h"
#include "game/state/RAMMode.h"

#include <optional>

namespace {

// Without a doc nothing has been chosen. An empty id marks a level from outside the store, whose
// stars are not recorded.
struct Chosen {
    std::optional<engine::ContentJson> doc;
    std::string id;
    std::string name;
    std::string label; ///< names the level in load problems
};

Chosen& chosen() {
    static Chosen c;
    return c;
}

bool g_returnToMyLevels = false;

std::string& levelToEditId() {
    static std::string id;
    return id;
}

} // namespace

// An id of "k3" gives "MYLEVEL_k3"; an empty one gives "MYLEVEL_file", so levels from outside the
// store share one key.
std::string CustomLevelPlay::progressKey(const std::string& id) {
    return "MYLEVEL_" + (id.empty() ? std::string("file") : id);
}

void CustomLevelPlay::registerScene(engine::SceneManager& scenes) {
    // The callback captures nothing and reads the choice when the scene is built, so a level can
    // be chosen long after registration. The document is left unchanged, so loading the scene
    // again builds the same level.
    scenes.registerScene(kSceneName, [](engine::Scene& scene) {
        const Chosen& c = chosen();
        if (!c.doc) {
            engine::log::error("{}: no level was chosen to play", kSceneName);
            return false;
        }
        // The level plays under its own progress key before its objects wake: the mission
        // manager reads its missions under it in awake().
        RAMMode::nameMode = progressKey(c.id);
        RAMMode::nameLevel.clear();
        RAMMode::nameUI = c.name;
        RAMMode::maxlevel = 0;
        RAMMode::keyModeNext.clear();
        RAMMode::replayLevel = false;
        // No star coins: a level of one's own would otherwise be a coin mill.
        RAMMode::replay = false;
        engine::ContentProblems problems;
        if (!engine::buildSceneDocument(*c.doc, c.label, scene, problems)) {
            problems.log();
            return false;
        }
        // Reached only after a successful build: a failed load leaves the flag as it was, and a
        // level from outside the store clears it.
        g_returnToMyLevels = !c.id.empty();
        return true;
    });
}

void CustomLevelPlay::choose(const engine::ContentJson& doc, const std::string& id, const std::string& name) {
    Chosen& c = chosen();
    c.doc = doc;
    c.id = id;
    c.name = name;
    c.label = id.empty() ? name : "levels/" + id + ".json";
}

bool CustomLevelPlay::chooseFile(const std::filesystem::path& file, std::string& error) {
    std::string text;
    // The check hands back the text it read, so what is parsed below is exactly what was checked.
    // On failure the earlier choice stays in place.
    error = CustomLevelStore::checkLevelFile(file, {}, &text);
    if (!error.empty()) return false;
    choose(engine::ContentJson::parse(text), "", file.stem().string());
    // Replaces the label set by choose, which would be the bare stem, so that load problems show
    // the path as given.
    chosen().label = file.string();
    return true;
}

bool CustomLevelPlay::chooseStored(const std::string& id, std::string& error) {
    const CustomLevelStore store = CustomLevelStore::inDataFolder();
    const auto doc = store.load(id, error);
    if (!doc) return false;
    const std::string label = store.fileOf(id).string();
    error = CustomLevelStore::checkLevelText(doc->dump(), label);
    if (!error.empty()) return false;
    const auto info = store.info(id);
    choose(*doc, id, info ? info->name : id);
    return true;
}

bool CustomLevelPlay::playing() {
    return engine::Engine::exists() && engine::Engine::current().scenes().activeName() == kSceneName;
}

bool CustomLevelPlay::playersLevel() {
    if (!engine::Engine::exists()) return false;
    const std::string& active = engine::Engine::current().scenes().activeName();
    return active == kSceneName || active == kTestSceneName;
}

// The id outlives the scene it was played in, so it means a level in progress only while playing()
// is true. The reference follows the next choice.
const std::string& CustomLevelPlay::playingId() {
    return chosen().id;
}

void CustomLevelPlay::recordWin(int stars) {
    if (!playing() || chosen().id.empty() || stars <= 0) return;
    std::string error;
    if (!CustomLevelStore::inDataFolder().recordStars(chosen().id, stars, error))
        engine::log::warn("My levels: the stars of {} were not kept: {}", chosen().id, error);
}

void CustomLevelPlay::returnToMyLevels() {
    g_returnToMyLevels = true;
}

// Reading clears the flag, so one request opens the list once.
bool CustomLevelPlay::takeReturnToMyLevels() {
    const bool r = g_returnToMyLevels;
    g_returnToMyLevels = false;
    return r;
}

void CustomLevelPlay::setLevelToEdit(const std::string& id) {
    levelToEditId() = id;
}

const std::string& CustomLevelPlay::levelToEdit() {
    return levelToEditId();
}

void CustomLevelPlay::resetForTests() {
    chosen() = Chosen{};
    levelToEditId().clear();
    g_returnToMyLevels = false;
}
