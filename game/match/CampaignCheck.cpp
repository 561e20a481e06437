// Part of `ragfight check`: the campaign's levels. A scene named like a level ("<mode key>_<n>")
// must be one the menu can open: its mode in the catalogue (scenes/Menu.json,
// SelectModeManager.modeINFO), its number from 1 to the mode's maxLevel, and the level rig's
// missions inside it with numbers a player can meet, and the placement rules every playable
// level meets (LevelRules.h, which the level editor runs too).
#include "engine/assets/ContentRules.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/PhysicsSettingsFile.h"
#include "engine/core/ContentDir.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/match/LevelRules.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

/// The catalogue's modes and their level counts, read from the content folder's menu scene.
std::map<std::string, int> readCatalogue() {
    std::map<std::string, int> modes;
    engine::ContentProblems ignored; // the scene check names a menu scene it cannot read
    const nlohmann::json doc = engine::readPlainJsonFile(engine::contentDir() / "scenes" / "Menu.json",
                                                         "scenes/Menu.json", ignored)
                                   .value_or(nlohmann::json(nlohmann::json::value_t::discarded));
    auto walk = [&](auto&& self, const nlohmann::json& v) -> void {
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (it.key() == "SelectModeManager" && it.value().is_object() &&
                    it.value().contains("modeINFO") && it.value()["modeINFO"].is_array()) {
                    for (const auto& e : it.value()["modeINFO"])
                        if (e.is_object() && e.contains("keyMode") && e["keyMode"].is_string())
                            modes[e["keyMode"].get<std::string>()] =
                                e.value("maxLevel", nlohmann::json(0)).is_number_integer()
                                    ? e["maxLevel"].get<int>()
                                    : 0;
                } else {
                    self(self, it.value());
                }
            }
        } else if (v.is_array()) {
            for (const auto& e : v)
                self(self, e);
        }
    };
    if (!doc.is_discarded()) walk(walk, doc);
    return modes;
}

/// The catalogue of the content folder in use, read once per folder.
const std::map<std::string, int>& catalogueModes() {
    static std::string dir;
    static std::map<std::string, int> modes;
    // Keyed by the file's time as well, so that an edited catalogue is read again.
    const std::filesystem::path file = engine::contentDir() / "scenes" / "Menu.json";
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(file, ec);
    const std::string now =
        file.string() + "@" + (ec ? "" : std::to_string(static_cast<long long>(stamp.time_since_epoch().count())));
    if (now != dir) {
        modes = readCatalogue();
        dir = now;
    }
    return modes;
}

struct LevelName {
    std::string mode;
    std::string number; ///< the digits after the last '_'
};

/// "Classic_4" -> {"Classic", "4"}; nothing for a name without a '_' and digits at its end.
std::optional<LevelName> splitLevelName(const std::string& scene) {
    const auto us = scene.rfind('_');
    if (us == std::string::npos || us == 0 || us + 1 == scene.size()) return std::nullopt;
    const std::string digits = scene.substr(us + 1);
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    return LevelName{scene.substr(0, us), digits};
}

std::string sceneNameOf(const std::string& file) {
    const std::string prefix = "scenes/", suffix = ".json";
    if (file.rfind(prefix, 0) != 0 || file.size() <= prefix.size() + suffix.size()) return {};
    return file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
}

/// Adds the rules' problems as lines of `file`, under the scene's object of each.
void addProblems(const std::vector<LevelProblem>& found, const std::string& file, engine::ContentProblems& out) {
    for (const LevelProblem& p : found)
        out.add(file, p.object < 0 ? std::string() : "/objects/" + std::to_string(p.object) + p.place, p.what);
}

void checkCampaignLevel(const GameObject& root, const engine::ContentPlace& at,
                        engine::ContentProblems& out) {
    const std::string scene = sceneNameOf(at.file);
    if (scene.empty()) return; // a template: levels are scenes
    const std::map<std::string, int>& modes = catalogueModes();
    const std::optional<LevelName> name = splitLevelName(scene);
    bool modePrefix = false;
    for (const auto& [key, levels] : modes)
        modePrefix = modePrefix || scene.rfind(key + "_", 0) == 0;
    if (!name && !modePrefix) return; // not a campaign level (the Arena, the menu, ...)

    bool missions = false;
    std::vector<LevelProblem> found;
    const int index = at.pointer.rfind("/objects/", 0) == 0 ? std::atoi(at.pointer.c_str() + 9) : 0;
    levelrules::checkMissions(root, index, found, missions);
    addProblems(found, at.file, out);
    if (at.pointer != "/objects/0") return; // what follows is said once per scene
    if (!name) {
        out.add(at.file, "", "a campaign level is named <mode key>_<level> (expected e.g. Classic_4)");
        return;
    }
    auto mode = modes.find(name->mode);
    if (mode == modes.end()) {
        out.add(at.file, "",
                "level of mode '" + name->mode +
                    "', which is not in the catalogue (expected a keyMode in scenes/Menu.json "
                    "SelectModeManager.modeINFO)");
    } else if (name->number[0] == '0' || name->number.size() > 4) {
        out.add(at.file, "",
                "level number '" + name->number + "' (expected 1 to 9999 without leading zeros)");
    } else if (std::stoi(name->number) > mode->second) {
        out.add(at.file, "",
                "level " + name->number + " of mode '" + name->mode + "' is past its maxLevel " +
                    std::to_string(mode->second) + " in the catalogue: the menu never opens it");
    }
    const engine::Scene* s = root.scene();
    if (!s) return;
    // The missions were checked root by root above; what is left is said once per scene.
    const std::vector<GameObject*> roots = s->rootObjects();
    bool anyMissions = false;
    std::vector<LevelProblem> whole, said; // `said`: the missions' own lines, given root by root above
    for (const GameObject* r : roots)
        levelrules::checkMissions(*r, 0, said, anyMissions);
    if (!anyMissions)
        out.add(at.file, "", "a campaign level has no missions (expected the match rig, match/level_rig)");
    levelrules::checkPlacement(roots, whole);
    addProblems(whole, at.file, out);
}

} // namespace

ENGINE_REGISTER_CONTENT_RULE(checkCampaignLevel)
