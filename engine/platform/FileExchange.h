#pragma once
// Files that pass between the game and the player outside the game's own folders. In a browser
// the game has no path the player can see: a file goes out as a download the browser saves, and
// comes in as a file the player picks with the browser's file chooser (handed over by the page,
// a frame or more later). A desktop build has neither: there the caller uses a path.
#include <optional>
#include <string>

namespace engine {

class FileExchange {
public:
    struct Picked {
        std::string name;  ///< the file's name as the player's device gives it
        std::string bytes; ///< its contents
        bool cancelled = false; ///< the player closed the chooser without a file
    };

    /// True where files come and go through the browser (a download, a picked file).
    static bool throughBrowser();
    /// Offers `bytes` as a download named `name`; false where there is no browser to take it.
    static bool offerDownload(const std::string& name, const std::string& bytes);
    /// Opens the browser's file chooser for files ending in `extension`; false without a browser.
    /// What the player picks arrives through takePicked().
    static bool askForFile(const std::string& extension);
    /// The file the player picked since the last call, once.
    static std::optional<Picked> takePicked();
    /// Hands a picked file to the game (the page does, through ragfight_file_picked; tests may).
    static void deliver(Picked file);
};

} // namespace engine
