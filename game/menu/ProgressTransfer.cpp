/*
 * Saves the player's progress to one file and reads it back, either as a fixed file in the data
 * folder or, in a browser, as a download and an upload. Export finishes within the click. Import
 * does so on the desktop, while in a browser the click only asks for a file, and update() passes
 * the picked text to importText(). Both import routes end by setting m_restartAt, and update()
 * reloads the scenes when that time comes. A negative m_restartAt means no reload is due; while
 * one is due, both buttons do nothing.
 */
#include "game/menu/ProgressTransfer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/FileExchange.h"
#include "engine/storage/ProgressFile.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/state/CoinManager.h"

#include <fstream>
#include <system_error>

ENGINE_REGISTER_COMPONENT(ProgressTransfer)

namespace fs = std::filesystem;

namespace {
// An empty path means that the settings have no file in this run; desktopFile() passes that on,
// and the desktop branches stop on it.
fs::path dataFolder() {
    const fs::path& file = engine::SettingsStore::instance().filePath();
    return file.empty() ? fs::path{} : file.parent_path();
}
} // namespace

void ProgressTransfer::reflect(engine::Fields& f) {
    f("txtMessage", txtMessage);
    f("restartDelay", restartDelay);
    f.handler("clickExport", &ProgressTransfer::clickExport);
    f.handler("clickImport", &ProgressTransfer::clickImport);
}

// Folders that travel with the settings. Export and both import routes use this same list, so what
// one writes the others accept.
const std::vector<std::string>& ProgressTransfer::carriedFolders() {
    static const std::vector<std::string> folders = {"replays"};
    return folders;
}

// Export writes and import reads this one path, so to bring in progress from elsewhere on the
// desktop the file must be put here under this name.
fs::path ProgressTransfer::desktopFile() {
    const fs::path dir = dataFolder();
    return dir.empty() ? fs::path{} : dir / kFileName;
}

void ProgressTransfer::say(const std::string& text) {
    if (engine::Text* t = txtMessage.get()) t->text = text;
}

void ProgressTransfer::clickExport() {
    if (m_restartAt >= 0) return;
    engine::SettingsStore& store = engine::SettingsStore::instance();
    std::string problem;
    // The whole text is built in memory first, so a failure here leaves any earlier export
    // untouched, and the browser and desktop routes share the result.
    const auto text = engine::ProgressFile::write(store, dataFolder(), carriedFolders(), problem);
    if (!text) {
        engine::log::warn("Progress: not exported: {}", problem);
        say("Not exported: " + problem);
        return;
    }
    if (engine::FileExchange::throughBrowser()) {
        if (!engine::FileExchange::offerDownload(kFileName, *text)) {
            say("Not exported: this page cannot save files");
            return;
        }
        engine::log::info("Progress: exported as the download {} ({} bytes)", kFileName, text->size());
        say(std::string("Progress saved as ") + kFileName + " in your downloads");
        return;
    }
    const fs::path file = desktopFile();
    if (file.empty()) {
        say("Not exported: the game keeps no data folder in this run");
        return;
    }
    // Written whole beside its place, then renamed onto it: an earlier export stays intact
    // until the new one is complete.
    const fs::path temp = fs::path(file).concat(".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << *text;
        // Closed before the check because buffered data may reach the disk only now; a full disk
        // can show up as late as this.
        out.close();
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            engine::log::warn("Progress: not exported: {} cannot be written", temp.string());
            say("Not exported: " + file.string() + " cannot be written");
            return;
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        say("Not exported: " + file.string() + ": " + ec.message());
        return;
    }
    engine::log::info("Progress: exported to {} ({} bytes)", file.string(), text->size());
    say("Progress saved to " + file.string());
}

void ProgressTransfer::clickImport() {
    if (m_restartAt >= 0) return;
    if (engine::FileExchange::throughBrowser()) {
        if (engine::FileExchange::askForFile(".json")) {
            // The file arrives in some later frame; this flag makes update() look for it.
            m_waitingForPick = true;
            say("Choose the progress file to import");
        } else {
            say("Not imported: this page cannot open files");
        }
        return;
    }
    const fs::path file = desktopFile();
    if (file.empty()) {
        say("Not imported: the game keeps no data folder in this run");
        return;
    }
    // Tested before the import, so settings that cannot be written are refused up front and
    // nothing is changed.
    if (!engine::SettingsStore::instance().keepsFile()) {
        say("Not imported: the settings cannot be written in this run (another copy of the game holds them)");
        return;
    }
    std::string problem;
    if (!engine::ProgressFile::import(file, engine::SettingsStore::instance(), dataFolder(), carriedFolders(),
                                      problem)) {
        engine::log::warn("Progress: not imported, nothing changed: {}", problem);
        say("Not imported, nothing changed: " + problem);
        return;
    }
    engine::log::info("Progress: imported from {}", file.string());
    // A moment on the clock, not a countdown: at 40 seconds with a delay of 2, the first update()
    // at or after 42 reloads.
    m_restartAt = engine::Time::realtimeSinceStartup + restartDelay;
    say("Progress imported. Starting again...");
}

void ProgressTransfer::importText(const std::string& source, const std::string& text) {
    // The browser route makes this check after the file is picked, whereas clickImport() makes it
    // before reading on the desktop.
    if (!engine::SettingsStore::instance().keepsFile()) {
        say("Not imported: the settings cannot be kept in this browser (its storage is unavailable)");
        return;
    }
    std::string problem;
    auto contents = engine::ProgressFile::parse(text, carriedFolders(), problem);
    // apply() runs only on contents that parsed, and either step leaves its reason in problem, so
    // one branch reports both.
    if (!contents ||
        !engine::ProgressFile::apply(*contents, engine::SettingsStore::instance(), dataFolder(), problem)) {
        engine::log::warn("Progress: not imported, nothing changed: {}: {}", source, problem);
        say("Not imported, nothing changed: " + source + ": " + problem);
        return;
    }
    engine::log::info("Progress: imported from {}", source);
    m_restartAt = engine::Time::realtimeSinceStartup + restartDelay;
    say("Progress imported. Starting again...");
}

void ProgressTransfer::update() {
    if (m_waitingForPick) {
        // Asked every frame until it yields something. A cancelled choice counts as an answer too
        // and ends the waiting.
        if (auto picked = engine::FileExchange::takePicked()) {
            m_waitingForPick = false;
            if (picked->cancelled)
                say("No file chosen: nothing changed");
            else
                importText(picked->name.empty() ? std::string("the chosen file") : picked->name, picked->bytes);
        }
    }
    if (m_restartAt >= 0 && engine::Time::realtimeSinceStartup >= m_restartAt) {
        // Reset before the reload, so it is triggered once and the buttons would work again.
        m_restartAt = -1.0;
        // The menu built anew reads the imported save everywhere (the balance, the stars, the
        // options, the characters), as on the next launch.
        CoinManager::GetCoin();
        CoinManager::GetToltalStar();
        // Reloads the scenes inside the running program; the process itself is not started again,
        // which is why the values above are fetched first.
        engine::Engine::current().scenes().reload();
    }
}
