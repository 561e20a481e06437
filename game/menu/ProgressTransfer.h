#pragma once
// EXPORT / IMPORT PROGRESS in the menu's options: the whole save (the settings store's values —
// coins, characters, stars, missions, boosters, options — and the kept replays when there are
// any) written into one file and read back from one.
//
// In a browser the file is a download, and an import reads a file the player picks. On desktop
// both use one file in the game's data folder (desktopFile(), named in the message), which the
// player can copy to another machine's data folder to carry the save over.
//
// An import is checked whole before anything changes; a damaged or hostile file is refused with
// the reason in the message line and the save as it was. A good one is put in place and the
// menu starts again after `restartDelay` real seconds, so every screen shows the imported save.
#include "engine/core/Component.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Text;
}

class ProgressTransfer : public engine::Component {
    ENGINE_COMPONENT(ProgressTransfer)
public:
    void reflect(engine::Fields& f) override;
    void update() override;

    engine::Ref<engine::Text> txtMessage; ///< where the outcome is said
    float restartDelay = 1.5f;            ///< real seconds between a good import and the menu's restart

    void clickExport();
    void clickImport();

    /// The file a desktop export writes and a desktop import reads: "ragfight-progress.json" in
    /// the folder of the settings file (empty when the store keeps no file).
    static std::filesystem::path desktopFile();
    /// The name a browser download gets.
    static constexpr const char* kFileName = "ragfight-progress.json";
    /// The folders of the data folder a progress file carries.
    static const std::vector<std::string>& carriedFolders();

private:
    void importText(const std::string& source, const std::string& text);
    void say(const std::string& text);

    bool m_waitingForPick = false;
    double m_restartAt = -1.0;
};
