#pragma once
// Whole-file writes that a crash cannot tear: the text goes to "<file>.tmp", is flushed to the
// disk, and is renamed over the file, so the file holds either its old text or the new one, never
// a part. The folder is synced after the rename so that it survives a power cut too. A web build
// then asks the page to copy the data folder into the browser's storage.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Writes `text` to `file` as above. Returns false with `error` set ("cannot write <file>: <why>")
/// when it could not; the file is then as it was and no temporary file is left behind.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view text, std::string& error);

/// Removes `file` and syncs its folder; a missing file is no error.
bool removeFileDurably(const std::filesystem::path& file, std::string& error);

} // namespace engine
