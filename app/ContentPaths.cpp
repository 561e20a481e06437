#include "app/ContentPaths.h"

#include "engine/assets/SceneDocuments.h"
#include "engine/core/ContentDir.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/match/CustomLevelPlay.h"
#include "game/match/MatchAutopilot.h"
#include "game/movement/AutoplayBot.h"
#include "game/state/CoinManager.h"

bool loadGameContent(engine::Engine& engine, const std::filesystem::path& contentDir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec)) {
        engine::log::error("Content folder {} does not exist", contentDir.string());
        return false;
    }
    engine::setContentDir(contentDir);
    // Broken physics settings or a broken build list would give a game with the wrong collisions
    // or the wrong first scene: the game stops on them with the check's own messages.
    engine::ContentProblems problems;
    const int scenes = engine::registerContentScenes(engine.scenes(), &problems);
    if (!problems.empty()) {
        problems.log();
        return false;
    }
    // A player's own level plays as one more scene.
    CustomLevelPlay::registerScene(engine.scenes());
    if (scenes == 0) engine::log::warn("Content folder {} holds no scenes", contentDir.string());
    // The balance the game keeps in memory comes from the settings store once at start-up,
    // whatever scene the run starts in: a fight scene started from the command line would
    // otherwise begin at 0 and write its first kill reward over the stored coins.
    CoinManager::GetCoin();
    CoinManager::GetToltalStar();
    return true;
}

void startAutoplay(engine::Engine& engine, bool warnWithoutPlayer) {
    if (engine::GameObject* player = engine.findWithTag("Player")) {
        if (!player->getComponent<AutoplayBot>()) player->addComponent<AutoplayBot>();
    }
    else if (warnWithoutPlayer)
        engine::log::warn("No fighter tagged \"Player\" for the autoplay bot");
    AutoplayBot::addForPlayerTwo(engine);
    // The demo presses the mission panel's start button as a player would.
    engine.activeScene().createObject("MatchAutopilot").addComponent<MatchAutopilot>();
}
