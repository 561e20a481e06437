/*
 * Checks scene files for mode catalogues and shops whose data would break the menu, and writes a
 * line for each problem. run first collects the names of the scene files and of the build list,
 * then gives each readable scene to its own Checker. walk searches the JSON tree and hands what it
 * finds to catalogue and shop, while noting the level list's button count. levelButtons compares
 * that count with the collected modes, so it has to come after the walk.
 */
#include "game/menu/CatalogueCheck.h"

#include "engine/assets/JsonFile.h"
#include "game/state/SavedProgress.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace CatalogueCheck {

namespace {

// State for a single scene: run makes a new one each time, so modes and button counts of one scene
// are not compared with another's. The two sets are held by reference and must outlive it.
struct Checker {
    std::ostream& out;
    std::string file;
    const std::set<std::string>& scenes;
    const std::set<std::string>& built;
    int problems = 0;
    int buttons = -1; ///< the level list's buttons (LevelManager.btnLevels), -1: no level list here
    std::vector<std::pair<std::string, int>> modes; ///< where each mode's maxLevel stands, and its value

    // Every problem goes through here, so the number of lines written and the count returned by
    // run agree.
    void report(const std::string& pointer, const std::string& what) {
        out << file << ": " << pointer << ": " << what << "\n";
        ++problems;
    }

    void catalogue(const json& list, const std::string& pointer) {
        if (!list.is_array()) return; // the scene loader reports a wrong kind
        std::set<std::string> keys;
        for (size_t i = 0; i < list.size(); ++i) {
            const json& e = list[i];
            const std::string at = pointer + "/" + std::to_string(i);
            // Must come before the lookups below, since value() throws on anything but an object.
            if (!e.is_object()) continue;
            // A key of the wrong kind is the scene loader's to report; here it is no key.
            const std::string key =
                e.contains("keyMode") && e["keyMode"].is_string() ? e["keyMode"].get<std::string>() : "";
            // A missing maxLevel reads as 0 and so fails the range test further down.
            const json levels = e.value("maxLevel", json(0));
            if (key.empty()) {
                report(at + "/keyMode", "a mode needs a key");
                continue;
            }
            // insert gives false in second when the key was already seen in this list. The entry
            // is still checked further, so its other problems show in the same run.
            if (!keys.insert(key).second) report(at + "/keyMode", "mode key '" + key + "' is used twice");
            price(e, at + "/price", "a mode's unlock price");
            // ButtonMode stores the lock flag under the key plus "unlocked", so the combined name
            // is tested, not the key alone.
            if (SavedProgress::isReservedKey(key + "unlocked"))
                report(at + "/keyMode", "mode key '" + key + "' makes the stored key '" + key +
                                            "unlocked', which the game keeps for itself");
            // The kind is tested first because get throws on a value such as a string. The upper
            // bound keeps the conversion to int in range and limits the loop over the levels.
            if (!levels.is_number_integer() || levels.get<long long>() < 1 ||
                levels.get<long long>() > 1000) {
                report(at + "/maxLevel", "a mode has 1 to 1000 levels");
                continue;
            }
            // Only modes with a valid level count are kept for levelButtons; the others have been
            // reported already.
            modes.emplace_back(at + "/maxLevel", levels.get<int>());
            // Levels count from 1: key "ARENA" with maxLevel 2 needs the scenes "ARENA_1" and
            // "ARENA_2". A scene that does not exist is reported once, not again as absent from
            // the build list.
            for (int n = 1; n <= levels.get<int>(); ++n) {
                const std::string scene = key + "_" + std::to_string(n);
                if (!scenes.count(scene))
                    report(at, "level scene '" + scene + "' does not exist (expected a file scenes/" + scene +
                                   ".json)");
                else if (!built.count(scene))
                    report(at, "level scene '" + scene + "' is not in scenes/build.json");
            }
        }
    }

    // A price is a whole number of coins, 0 or more: a negative one would pay on purchase.
    void price(const json& entry, const std::string& at, const char* what) {
        if (!entry.contains("price")) return;
        // The contains test above is needed because operator[] on a const json must not be given
        // an absent key.
        const json& p = entry["price"];
        if (p.is_number_integer() && p.get<long long>() < 0)
            report(at, std::string(what) + " is " + std::to_string(p.get<long long>()) +
                           " (expected 0 or more coins)");
    }

    // The character shop: each character's price is 0 or more, and its stored ownership key is
    // none of the game's own keys (buying "COIN" would overwrite the balance).
    void shop(const json& s, const std::string& pointer) {
        // Prices and names are checked as two independent lists, so one is still checked when the
        // other is absent or no array.
        if (s.contains("listPriceCharater") && s["listPriceCharater"].is_array()) {
            const json& prices = s["listPriceCharater"];
            for (size_t i = 0; i < prices.size(); ++i)
                if (prices[i].is_number_integer() && prices[i].get<long long>() < 0)
                    report(pointer + "/listPriceCharater/" + std::to_string(i),
                           "a character's price is " + std::to_string(prices[i].get<long long>()) +
                               " (expected 0 or more coins)");
        }
        if (s.contains("nameCharater") && s["nameCharater"].is_array()) {
            const json& names = s["nameCharater"];
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i].is_string() && SavedProgress::isReservedKey(names[i].get<std::string>()))
                    report(pointer + "/nameCharater/" + std::to_string(i),
                           "character '" + names[i].get<std::string>() +
                               "' is stored under a key the game keeps for itself (expected another name)");
        }
    }

    // Visits objects and arrays at any depth and extends the pointer on the way, so a report can
    // say where a value stands, for example "/objects/3/name". A catalogue or shop that is
    // recognised goes to its own check and is not walked further.
    void walk(const json& v, const std::string& pointer) {
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                const std::string at = pointer + "/" + it.key();
                if (it.key() == "SelectModeManager" && it.value().is_object() &&
                    it.value().contains("modeINFO"))
                    catalogue(it.value()["modeINFO"], at + "/modeINFO");
                else if (it.key() == "ShopManager" && it.value().is_object())
                    shop(it.value(), at);
                else
                    walk(it.value(), at);
                // Stands outside the chain above, so a LevelManager is both walked and counted. If
                // the scene holds several, the last one visited sets the count.
                if (it.key() == "LevelManager" && it.value().is_object() &&
                    it.value().contains("btnLevels") && it.value()["btnLevels"].is_array())
                    buttons = static_cast<int>(it.value()["btnLevels"].size());
            }
        } else if (v.is_array()) {
            for (size_t i = 0; i < v.size(); ++i)
                walk(v[i], pointer + "/" + std::to_string(i));
        }
    }

    // A level past the level list's last button can never be picked from the menu.
    void levelButtons() {
        // -1 means no button list was found, so there is nothing to compare. With 20 buttons, a
        // mode of 20 levels passes and one of 21 is reported.
        if (buttons < 0) return;
        for (const auto& [at, levels] : modes)
            if (levels > buttons)
                report(at, "the mode has " + std::to_string(levels) +
                               " levels but the level list has buttons for " + std::to_string(buttons) +
                               " (LevelManager.btnLevels)");
    }
};

} // namespace

int run(const fs::path& contentDir, std::ostream& out) {
    const fs::path dir = contentDir / "scenes";
    std::error_code ec;
    // The error_code overload does not throw: content without a scenes folder counts as having no
    // problems.
    if (!fs::is_directory(dir, ec)) return 0;
    // Sets give quick lookups and a sorted order, so reports come out by scene name whatever order
    // the directory lists its files in.
    std::set<std::string> scenes, built;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json" && entry.path().stem() != "build")
            scenes.insert(entry.path().stem().string());
    {
        // The scene check reports a build list or a scene it cannot read; this check skips them.
        engine::ContentProblems ignored;
        // An unreadable list becomes a null json, which fails the is_object test and leaves built
        // empty.
        const json b = engine::readPlainJsonFile(dir / "build.json", "scenes/build.json", ignored).value_or(json());
        if (b.is_object() && b.contains("scenes") && b["scenes"].is_array())
            for (const json& s : b["scenes"])
                if (s.is_string()) built.insert(s.get<std::string>());
    }
    int problems = 0;
    for (const std::string& name : scenes) {
        engine::ContentProblems ignored;
        const auto doc = engine::readPlainJsonFile(dir / (name + ".json"), "scenes/" + name + ".json", ignored);
        if (!doc) continue;
        Checker c{out, "scenes/" + name + ".json", scenes, built};
        c.walk(*doc, "");
        c.levelButtons();
        problems += c.problems;
    }
    return problems;
}

} // namespace CatalogueCheck
