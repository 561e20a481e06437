/*
 * Loads the game content into an engine on a virtual clock, then checks each file in turn and adds
 * up the problems. Content that fails to load returns 1 before a file is checked.
 */
#include "app/LevelCheckCommand.h"

#include "app/ContentPaths.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "game/state/CustomLevelStore.h"

#include <memory>

int runLevelCheck(const std::vector<std::string>& files, const std::filesystem::path& contentDir, std::ostream& out) {
    engine::Engine engine(std::make_unique<engine::VirtualClock>());
    if (!loadGameContent(engine, contentDir)) {
        out << contentDir.string() << ": the content folder could not be loaded\n";
        return 1;
    }
    int problems = 0;
    for (const std::string& file : files) {
        const std::string lines = CustomLevelStore::checkLevelFile(file);
        if (lines.empty()) {
            out << "level check: " << file << ": OK\n";
            continue;
        }
        out << lines << '\n';
        // Problems are separated by newlines, so two newlines mean three problems.
        problems += 1 + static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
    }
    return problems;
}
