/*
 * Moves files between the game and the web page through small pieces of JavaScript. A chosen file
 * travels in two stages: the page's change handler stores it and queues its path on Module, and a
 * later deliverUploads drains that queue into Input.
 */
#include "engine/platform/BrowserFiles.h"

#include "engine/input/Input.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

bool BrowserFiles::available() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

// The bytes are copied into the Blob during the call, so `text` may go afterwards, and its length
// is passed along, so it needs no terminating null.
bool BrowserFiles::offerDownload(const std::string& fileName, std::string_view text) {
#ifdef __EMSCRIPTEN__
    // clang-format off
    EM_ASM({
        var name = UTF8ToString($0);
        var bytes = HEAPU8.slice($1, $1 + $2);
        var url = URL.createObjectURL(new Blob([bytes], {type: "application/json"}));
        var a = document.createElement("a");
        a.href = url;
        a.download = name;
        document.body.appendChild(a);
        a.click();
        setTimeout(function() { URL.revokeObjectURL(url); a.remove(); }, 0);
    }, fileName.c_str(), text.data(), text.size());
    // clang-format on
    return true;
#else
    (void)fileName;
    (void)text;
    return false;
#endif
}

bool BrowserFiles::chooseUpload(const std::string& accept, size_t maxBytes) {
#ifdef __EMSCRIPTEN__
    // The chooser opens from the frame right after the tap, within the tap's user activation.
    // clang-format off
    EM_ASM({
        var input = document.createElement("input");
        input.type = "file";
        input.accept = UTF8ToString($0);
        var limit = $1;
        input.onchange = function() {
            var file = input.files && input.files[0];
            if (!file) return;
            // slice stops at the file's end: with a limit of 1000, a file of 5000 bytes is cut to
            // 1000 and one of 400 stays whole.
            file.slice(0, limit).arrayBuffer().then(function(buffer) {
                // mkdir throws when the folder exists, as it does from the second upload on.
                try { FS.mkdir("/uploads"); } catch (e) {}
                // The file's own name, never a folder: the game names the level after it.
                var path = "/uploads/" + file.name.split("/").join("_").split(String.fromCharCode(92)).join("_");
                // Written before the path is queued, so deliverUploads never passes on a file
                // still being read.
                FS.writeFile(path, new Uint8Array(buffer));
                (Module.ragfightUploads = Module.ragfightUploads || []).push(path);
            });
        };
        input.click();
    }, accept.c_str(), static_cast<double>(maxBytes));
    // clang-format on
    return true;
#else
    (void)accept;
    (void)maxBytes;
    return false;
#endif
}

void BrowserFiles::deliverUploads(Input& input) {
#ifdef __EMSCRIPTEN__
    // clang-format off
    while (EM_ASM_INT({ return (Module.ragfightUploads || []).length; }) > 0) {
        char path[1024] = {};
        EM_ASM({ stringToUTF8(Module.ragfightUploads.shift(), $0, $1); }, path, static_cast<int>(sizeof path));
        input.fileDropped(path);
    }
    // clang-format on
#else
    (void)input;
#endif
}

} // namespace engine
