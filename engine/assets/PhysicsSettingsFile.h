#pragma once
// content/physics.json: the named physics layers (index = position, "Default" first, at most 32),
// the layer pairs that do not collide, the defined tags, gravity and solver iterations.
//
//     {"layers": ["Default", "Player1", ...], "ignore": [["Player1", "Player1"], ...],
//      "tags": ["Untagged", "Player", ...], "gravity": [0, -9.81],
//      "velocityIterations": 8, "positionIterations": 3}
#include "engine/assets/ContentProblems.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct PhysicsSettingsFile {
    std::vector<std::string> layers{"Default"};
    std::vector<std::pair<std::string, std::string>> ignore;
    std::vector<std::string> tags{"Untagged"};
    Vec2 gravity{0, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;

    /// Index of a layer name, or -1.
    int layerIndex(std::string_view name) const;
    bool hasTag(std::string_view tag) const;
};

/// Reads and validates a physics settings file. Every problem goes to `problems` under `label`;
/// returns nullopt when the file cannot be used at all (unreadable, malformed JSON, not an object).
std::optional<PhysicsSettingsFile> readPhysicsSettings(const std::filesystem::path& file,
                                                       const std::string& label, ContentProblems& problems);

/// The same for a document already parsed.
std::optional<PhysicsSettingsFile> parsePhysicsSettings(const nlohmann::ordered_json& doc,
                                                        const std::string& label, ContentProblems& problems);

/// The settings of contentDir()/physics.json, read once per content folder. When the file is
/// missing or broken the problems are logged and the defaults ("Default" layer, "Untagged" tag) apply.
const PhysicsSettingsFile& contentPhysicsSettings();
/// Applies contentDir()/physics.json to the physics engine (Physics2D layers, matrix, tags, gravity).
/// Returns false after logging why when the file is missing or broken; the physics settings then stay.
bool applyContentPhysicsSettings();
/// Uses `s` as the cached settings of the content folder (the content check, which has read and
/// reported the file already).
void setContentPhysicsSettings(PhysicsSettingsFile s);
/// Forgets the cached settings (the content folder changed).
void resetContentPhysicsSettings();

} // namespace engine
