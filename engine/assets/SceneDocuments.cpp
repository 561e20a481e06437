/*
 * Turns the content folder into registered scenes, a build list and physics settings. Registration
 * applies the physics file first, then gives the scene manager one callback per scene file, then
 * validates the build list against the same set of names. Scene files are only listed at this
 * point; their documents are read when a callback runs. Problems go to the caller's collector or
 * to the log, depending on whether a game could still start with them.
 */
#include "engine/assets/SceneDocuments.h"

#include "engine/core/ContentDir.h"
#include "engine/assets/Documents.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/PhysicsSettingsFile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <set>

namespace engine {

using json = ContentJson;

std::vector<std::string> contentSceneNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable scenes folder from throwing; the loop just
    // ends, and a missing folder gives an empty list.
    for (auto it = std::filesystem::directory_iterator(dir / "scenes", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        const std::string stem = it->path().stem().string();
        if (stem != "build") names.push_back(stem);
    }
    // readBuildList looks names up with binary_search, which needs this order.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> readBuildList(const std::filesystem::path& dir, ContentProblems& problems) {
    const std::string label = "scenes/build.json";
    std::vector<std::string> out;
    auto doc = readJsonFile(dir / "scenes" / "build.json", label, problems);
    if (!doc) return out;
    // The order of the tests matters: the key is indexed only once the document is known to be an
    // object that has it.
    if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array()) {
        problems.add(label, "",
                     "expected {\"scenes\": [\"Menu\", ...]} (index 0 is the menu), got " +
                         describeJson(*doc));
        return out;
    }
    for (auto& [key, val] : doc->items())
        if (key != "scenes")
            problems.add(label, "/" + jsonPointerToken(key), "unknown key '" + key + "' (expected: scenes)");
    const auto known = contentSceneNames(dir);
    std::set<std::string> seen;
    const json& list = (*doc)["scenes"];
    // Bad entries are skipped, so later names move up. With files for Menu and Arena, the list
    // ["Menu", "Nope", "Menu", "Arena"] reports entries 1 and 2 and returns Menu, Arena, which
    // puts Arena at index 1 instead of 3.
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string p = "/scenes/" + std::to_string(i);
        if (!list[i].is_string()) {
            problems.add(label, p, "expected a scene name, got " + describeJson(list[i]));
            continue;
        }
        const std::string name = list[i].get<std::string>();
        if (!std::binary_search(known.begin(), known.end(), name)) {
            problems.add(label, p, "unknown scene '" + name + "' (expected a file scenes/" + name + ".json)");
            continue;
        }
        if (!seen.insert(name).second) {
            problems.add(label, p, "scene '" + name + "' is listed twice (expected each scene once)");
            continue;
        }
        out.push_back(name);
    }
    if (list.empty())
        problems.add(label, "/scenes", "the build list is empty (expected the menu scene at index 0)");
    return out;
}

int registerContentScenes(SceneManager& scenes, ContentProblems* problems) {
    const auto dir = contentDir();
    if (problems) {
        // The content check's reading of the file: whatever it refuses, the game refuses too.
        const size_t before = problems->size();
        readPhysicsSettings(dir / "physics.json", "physics.json", *problems);
        // An unchanged problem count means the check found nothing, and only then are the settings
        // applied to the engine.
        if (problems->size() == before && !applyContentPhysicsSettings())
            problems->add("physics.json", "", "the physics settings could not be applied (see the log)");
    } else {
        applyContentPhysicsSettings();
    }
    int count = 0;
    for (const std::string& name : contentSceneNames(dir)) {
        const auto file = dir / "scenes" / (name + ".json");
        const std::string label = "scenes/" + name + ".json";
        // File and label are captured by value because the callback runs long after this loop's
        // variables are gone.
        scenes.registerScene(name, [file, label](Scene& scene) {
            ContentProblems problems;
            bool ok = false;
            if (auto doc = readJsonFile(file, label, problems))
                ok = buildSceneDocument(*doc, label, scene, problems);
            problems.log();
            // A scene that was built but reported any problem still counts as failed.
            return ok && problems.empty();
        });
        ++count;
    }
    ContentProblems listProblems;
    const std::vector<std::string> list = readBuildList(dir, listProblems);
    scenes.setBuildList(list);
    // A run starts with the first scene of the list: a list without a sound first entry stops a
    // game that asked for problems. Later entries that are unknown are reported and left out.
    bool firstBroken = list.empty();
    // A non-empty list is not enough: ["Nope", "Menu"] yields Menu alone, yet entry 0 was refused.
    // The colons around the pointer keep /scenes/10 from matching /scenes/0, so this test depends
    // on the text format of the problem lines.
    for (const std::string& line : listProblems.lines())
        firstBroken = firstBroken || line.find(": /scenes/0: ") != std::string::npos ||
                      line.find(": /scenes: ") != std::string::npos;
    if (problems && firstBroken)
        problems->append(listProblems);
    else
        listProblems.log();
    return count;
}

} // namespace engine
