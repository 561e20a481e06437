#pragma once
// Files in and out of a web page, where there is no file system of the player's to write a path
// into: a file goes out as a download, and comes in through the browser's file chooser. A chosen
// file is written into the page's memory file system under /uploads/ and arrives, at the start of
// a later frame, as a file dropped onto the window (Input::takeDroppedFiles), so the game takes
// uploads and drops alike. Outside a browser nothing here does anything.
#include <string>
#include <string_view>

namespace engine {

class Input;

class BrowserFiles {
public:
    /// True in the browser build.
    static bool available();
    /// Offers `text` as a download named `fileName`. False outside a browser.
    static bool offerDownload(const std::string& fileName, std::string_view text);
    /// Opens the file chooser for files ending as `accept` says (".json"). At most `maxBytes` of the
    /// chosen file are kept, so a file too large is still read no further than a check needs to
    /// refuse it. False outside a browser.
    static bool chooseUpload(const std::string& accept, size_t maxBytes);
    /// Hands the uploads that have arrived to `input` as dropped files (the app calls it each frame).
    static void deliverUploads(Input& input);
};

} // namespace engine
