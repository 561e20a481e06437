/*
 * Moves a whole save between the data folder and a single file, in the direction the options pick.
 * Both directions open the settings store on the data folder first and carry the same set of
 * folders. An import is flushed to disk before success is reported, while an export is built in
 * memory before the target is touched.
 */
#include "app/ProgressCommand.h"

#include "engine/platform/App.h"
#include "engine/storage/ProgressFile.h"
#include "engine/storage/SettingsStore.h"
#include "game/menu/ProgressTransfer.h"

#include <fstream>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

// An import path decides the direction: when it is set, the export path is not looked at.
int runProgress(const ProgressOptions& options) {
    const fs::path dir = options.dataDir.empty() ? engine::App::defaultDataDir() : options.dataDir;
    if (dir.empty()) {
        std::cerr << "ragfight progress: this system gives no per-user data folder; name one with --data-dir\n";
        return 1;
    }
    engine::SettingsStore store(dir);
    if (!options.importFrom.empty()) {
        // A store that cannot write (the game running on the same folder holds it) would take
        // the import in memory only and lose it.
        if (!store.keepsFile()) {
            std::cerr << "ragfight progress: " << dir.string()
                      << ": the settings there cannot be written now (is the game running?); nothing was changed\n";
            return 1;
        }
        std::string problem;
        if (!engine::ProgressFile::import(options.importFrom, store, dir, ProgressTransfer::carriedFolders(), problem)) {
            std::cerr << "ragfight progress: " << problem << "; nothing was changed\n";
            return 1;
        }
        // Writes the imported settings out now, before the success line is printed.
        store.flush();
        std::cout << "imported " << options.importFrom.string() << " into " << dir.string() << "\n";
        return 0;
    }
    std::string problem;
    // The full text exists before a file is opened, so a failure here leaves an earlier export as
    // it was.
    const auto text = engine::ProgressFile::write(store, dir, ProgressTransfer::carriedFolders(), problem);
    if (!text) {
        std::cerr << "ragfight progress: " << problem << "\n";
        return 1;
    }
    const fs::path& file = options.exportTo;
    std::error_code ec;
    // A path that does not exist yet is simply not a folder, so a new file name passes.
    if (fs::is_directory(file, ec)) {
        std::cerr << "ragfight progress: " << file.string() << ": is a folder; name the file to write\n";
        return 1;
    }
    // Written whole beside its place, then renamed onto it: an older file there stays intact
    // until the new one is complete.
    const fs::path temp = fs::path(file).concat(".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << *text;
        // Closing flushes the buffer, so a full disk may show up only here; the stream is
        // therefore tested after the close, not after the write.
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            std::cerr << "ragfight progress: " << file.string() << ": cannot be written\n";
            return 1;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        std::cerr << "ragfight progress: " << file.string() << ": " << ec.message() << "\n";
        return 1;
    }
    std::cout << "exported " << dir.string() << " to " << file.string() << "\n";
    return 0;
}
