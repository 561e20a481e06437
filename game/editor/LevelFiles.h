#pragma once
// Where the editor keeps the player's levels until the level store takes them: one level
// document per level, `<data folder>/levels/<id>.json`, written to a fresh temporary file and
// renamed over the old one, so an interrupted save leaves the last saved level whole.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace levelfiles {

/// The folder of the player's levels (beside the settings file), or empty when the game keeps
/// no data folder (an in-memory settings store).
std::filesystem::path folder();
/// Writes the level `id`; returns "" or what went wrong.
std::string save(const std::string& id, const nlohmann::json& scene);
/// Reads the level `id`; nothing (and `error` set) when it cannot.
std::optional<nlohmann::json> load(const std::string& id, std::string& error);
/// An id no saved level has yet ("level1", "level2", ...).
std::string freshId();

} // namespace levelfiles
