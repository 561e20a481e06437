/*
 * Walks one content folder and turns what is wrong in it into printed lines and a count. The
 * physics settings are loaded first, because tags and layers in the documents are checked against
 * them; then come the templates, the scenes, the build list and the house ads. These stages append
 * to one shared ContentProblems, which is printed without repeats at the end. The folder, the
 * template cache and the settings are process-wide state, so a guard puts them back on the way
 * out.
 */
#include "engine/assets/ContentCheck.h"

#include "engine/assets/ContentRules.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentDir.h"
#include "engine/assets/Documents.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/HouseAdContent.h"
#include "engine/assets/PhysicsSettingsFile.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SceneDocuments.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <optional>
#include <set>

namespace engine {

namespace {
// Template paths under dir/<folder>, without ".json", sorted.
std::vector<std::string> templatePaths(const std::filesystem::path& root) {
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that does not exist gives an empty list and is not a problem by itself.
    if (!std::filesystem::is_directory(root, ec)) return out;
    // The error code overloads are used so that a file system error ends the walk instead of
    // throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        auto rel = std::filesystem::relative(it->path(), root, ec);
        if (ec) continue;
        // For example, fighters/enemy_basic.json below the root becomes "fighters/enemy_basic",
        // the form in which PrefabLibrary is asked for it.
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    // Directory order is unspecified, so sorting keeps the report the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// Restores the content folder in use when the check ends, however it ends.
struct ContentDirGuard {
    // Read when the guard is constructed, so the guard has to be declared before the folder is
    // switched.
    std::filesystem::path previous = contentDir();
    ~ContentDirGuard() {
        // Cleared here explicitly because setContentDir returns early when the folder is
        // unchanged, which would leave the templates loaded by the check in the cache.
        PrefabLibrary::instance().clear();
        setContentDir(previous);
        resetContentPhysicsSettings();
    }
};
} // namespace

int runContentCheck(const std::filesystem::path& dir, std::ostream& out) {
    ContentDirGuard guard;
    setContentDir(dir);
    PrefabLibrary::instance().clear();
    resetContentPhysicsSettings();
    // Declared after the guard, so an engine made here is destroyed before the guard restores the
    // folder.
    std::optional<Engine> ownEngine;
    if (!Engine::exists()) ownEngine.emplace();

    ContentProblems problems;
    size_t templates = 0, scenes = 0;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        problems.add(dir.string(), "",
                     "not a folder (expected a content folder with physics.json, scenes/, prefabs/ "
                     "and resources/)");
    } else {
        auto settings = readPhysicsSettings(dir / "physics.json", "physics.json", problems);
        // Settings that cannot be read are replaced by default ones, so the remaining stages still
        // run and report their own problems.
        setContentPhysicsSettings(settings ? std::move(*settings) : PhysicsSettingsFile{});
        for (auto& name : ComponentRegistry::instance().duplicates())
            problems.add("(components)", "",
                         "component type '" + name +
                             "' is registered twice (expected one "
                             "ENGINE_REGISTER_COMPONENT per type)");

        for (auto kind : {PrefabLibrary::Kind::Prefab, PrefabLibrary::Kind::Resource}) {
            const auto folder = dir / (kind == PrefabLibrary::Kind::Prefab ? "prefabs" : "resources");
            for (const std::string& path : templatePaths(folder)) {
                ++templates;
                const std::string label = PrefabLibrary::labelOf(kind, path);
                try {
                    const size_t before = problems.size();
                    auto res = PrefabLibrary::instance().get(kind, path, &problems);
                    if (!res.root) {
                        // Its own problems are in `problems` already; say why only when they are not.
                        if (problems.size() == before) problems.add(label, "", res.error);
                        continue;
                    }
                    // One copy in a throw-away scene: copying and remapping must work too.
                    Scene scratch("check", -1);
                    Engine::current().instantiateInto(scratch, *res.root);
                    ContentRules::run(*res.root, {label, ""}, problems);
                } catch (const std::exception& e) {
                    // A template that throws becomes one problem line and the loop goes on with
                    // the next.
                    problems.add(label, "", std::string("failed while loading: ") + e.what());
                }
            }
        }

        for (const std::string& name : contentSceneNames(dir)) {
            ++scenes;
            const std::string label = "scenes/" + name + ".json";
            try {
                Scene scene(name, -1);
                if (auto doc = readJsonFile(dir / "scenes" / (name + ".json"), label, problems)) {
                    const size_t before = problems.size();
                    buildSceneDocument(*doc, label, scene, problems);
                    // The game's rules run only on a scene that built without new problems, since
                    // a failed build can leave objects or references missing.
                    if (problems.size() == before) {
                        const std::vector<GameObject*> roots = scene.rootObjects();
                        for (size_t i = 0; i < roots.size(); ++i)
                            ContentRules::run(*roots[i], {label, "/objects/" + std::to_string(i)}, problems);
                    }
                }
            } catch (const std::exception& e) {
                problems.add(label, "", std::string("failed while loading: ") + e.what());
            }
        }
        readBuildList(dir, problems);
        checkHouseAdContent(problems);
    }

    // A broken template is reported once even when several documents use it.
    std::set<std::string> seen;
    int count = 0;
    for (const std::string& line : problems.lines()) {
        if (!seen.insert(line).second) continue;
        out << line << '\n';
        ++count;
    }
    if (count == 0)
        out << "content check: " << dir.string() << ": OK (" << templates << " templates, " << scenes
            << " scenes)\n";
    else
        out << "content check: " << dir.string() << ": " << count
            << (count == 1 ? " problem\n" : " problems\n");
    // Counts distinct lines, so it can be smaller than problems.size().
    return count;
}

} // namespace engine
