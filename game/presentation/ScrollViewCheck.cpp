/*
 * Walks the JSON of scenes and prefabs and reports snapping scroll views whose data is incomplete
 * or contradictory. run() makes one Checker per file; its object() descends through the children,
 * extends the JSON pointer on the way and hands the three known component types to pagedView(),
 * strip() and springy(). These write through report(), which also counts, and run() adds the
 * counts up. A reference that leads nowhere and a file that cannot be read are passed over without
 * a line.
 */
#include "game/presentation/ScrollViewCheck.h"

#include "engine/assets/JsonFile.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace ScrollViewCheck {
namespace {

// Returns the first child with that name, so a path cannot reach a later sibling of the same name.
// Absent children give nullptr, just like no match.
const json* childNamed(const json& obj, const std::string& name) {
    if (!obj.is_object() || !obj.contains("children") || !obj["children"].is_array()) return nullptr;
    for (const json& c : obj["children"])
        if (c.is_object() && c.value("name", std::string{}) == name) return &c;
    return nullptr;
}

// Serves a single file. It holds a reference to the stream and a pointer into the parsed document,
// so both must outlive it.
struct Checker {
    std::ostream& out;
    std::string file;
    const json* sceneRoots = nullptr; ///< the scene's "objects", or nullptr for a prefab
    int problems = 0;

    void report(const std::string& pointer, const std::string& what) {
        out << file << ": " << pointer << ": " << what << "\n";
        ++problems;
    }

    // "@/Root/Child" from the scene's roots, "@Child/Path" from the top object, "@" the top object.
    const json* resolve(const json& ref, const json& top) const {
        if (!ref.is_string()) return nullptr;
        std::string path = ref.get<std::string>();
        if (path.empty() || path[0] != '@') return nullptr;
        path.erase(0, 1);
        // Starting at the top object makes a bare "@" skip the loop below and return that object.
        const json* at = &top;
        if (!path.empty() && path[0] == '/') {
            path.erase(0, 1);
            // A prefab has no scene roots, so a reference from the root cannot be followed there.
            if (!sceneRoots) return nullptr;
            const std::string root = path.substr(0, path.find('/'));
            at = nullptr;
            for (const json& o : *sceneRoots)
                if (o.is_object() && o.value("name", std::string{}) == root) at = &o;
            if (!at) return nullptr;
            // Cuts the root's name off: "Root/Child" leaves "Child", and "Root" alone leaves
            // nothing, so the root itself is the result.
            path = path.find('/') == std::string::npos ? std::string{} : path.substr(path.find('/') + 1);
        }
        size_t start = 0;
        // Goes down one name per turn. For "Panel/Close" the first part is "Panel" and start
        // becomes 6; the second is "Close" and start becomes the length, which ends the loop. A
        // name that is not found ends it with nullptr.
        while (at && start < path.size()) {
            const size_t slash = path.find('/', start);
            const std::string part =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            at = childNamed(*at, part);
            start = slash == std::string::npos ? path.size() : slash + 1;
        }
        return at;
    }
    static bool given(const json& comp, const char* key) {
        // contains() has to come first, because operator[] on a const json is undefined for a
        // missing key. Null and the empty string count as not given.
        return comp.contains(key) && !comp[key].is_null() &&
               !(comp[key].is_string() && comp[key].get<std::string>().empty());
    }
    static size_t childCount(const json& obj) {
        return obj.contains("children") && obj["children"].is_array() ? obj["children"].size() : 0;
    }

    void pagedView(const json& obj, const json& comps, const json& snap, const json& top,
                   const std::string& at) {
        const json* scroll =
            comps.contains("ScrollRect") && comps["ScrollRect"].is_object() ? &comps["ScrollRect"] : nullptr;
        if (!scroll || !given(*scroll, "content")) {
            report(at, "a paged view needs a ScrollRect with a content rectangle on the same object");
            return;
        }
        // Both buttons are optional: one that is not given is skipped, and one that does not
        // resolve leaves b null and passes.
        for (const char* key : {"prevButton", "nextButton"}) {
            if (!given(snap, key)) continue;
            const json* b = resolve(snap[key], top);
            // A prefab instance brings its components from its prefab: not looked into here.
            if (b && !b->contains("prefab") &&
                !(b->contains("components") && (*b)["components"].is_object() &&
                  (*b)["components"].contains("Button")))
                report(at + "/" + key, std::string("'") + b->value("name", std::string{}) +
                                           "' has no Button (expected a button that turns the page)");
        }
        const json* content = resolve((*scroll)["content"], top);
        if (!content) return; // a dangling reference: the content check names it
        const size_t pages = childCount(*content);
        if (pages == 0) {
            report(at, "the paged view's content has no pages (expected one child per page)");
            return;
        }
        // Without a starting page there is nothing to check. With 3 pages, 0 to 2 pass and 3 is
        // reported; pages is above zero here, so pages - 1 cannot wrap round.
        if (snap.contains("startingPage") && snap["startingPage"].is_number_integer()) {
            const long long start = snap["startingPage"].get<long long>();
            if (start < 0 || start >= static_cast<long long>(pages))
                report(at + "/startingPage", "page " + std::to_string(start) +
                                                 " does not exist (expected 0 to " +
                                                 std::to_string(pages - 1) + ")");
        }
        // Indicators count as used only when both sprites are given; with one or none the icons
        // are not looked at.
        const bool indicators = given(snap, "selectedPage") && given(snap, "unselectedPage");
        if (!indicators) return;
        if (!given(snap, "pageSelectionIcons")) {
            report(at + "/pageSelectionIcons",
                   "page indicators need their icons (expected a parent of one icon per page)");
            return;
        }
        if (const json* icons = resolve(snap["pageSelectionIcons"], top);
            icons && childCount(*icons) != pages)
            report(at + "/pageSelectionIcons", std::to_string(childCount(*icons)) + " page icons for " +
                                                   std::to_string(pages) +
                                                   " pages (expected one icon per page)");
        (void)obj;
    }

    void strip(const json& comp, const std::string& at) {
        if (!given(comp, "panel")) report(at + "/panel", "a snapping strip needs its moving panel");
        if (!given(comp, "center")) report(at + "/center", "a snapping strip needs its centre marker");
        // Returns after the report because the loop below needs an array.
        if (!comp.contains("bttn") || !comp["bttn"].is_array() || comp["bttn"].empty()) {
            report(at + "/bttn", "a snapping strip needs its buttons");
            return;
        }
        for (size_t i = 0; i < comp["bttn"].size(); ++i)
            if (comp["bttn"][i].is_null())
                report(at + "/bttn/" + std::to_string(i), "button " + std::to_string(i) + " is missing");
    }

    void springy(const json& comp, const std::string& at) {
        if (!given(comp, "rectContainer"))
            report(at + "/rectContainer", "a springy list needs its container");
        // Only a list written as empty is reported. Leaving the key out passes, since the
        // component's own default already has one entry.
        if (comp.contains("distance") && comp["distance"].is_array() && comp["distance"].empty())
            report(at + "/distance", "a springy list needs its rest position (distance[0])");
        // The limits are compared only when both are written as numbers; equal limits pass.
        if (comp.contains("minY") && comp.contains("maxY") && comp["minY"].is_number() &&
            comp["maxY"].is_number() && comp["minY"].get<double>() > comp["maxY"].get<double>())
            report(at + "/minY", "minY is above maxY (expected minY <= maxY)");
    }

    // top stays the same through the whole recursion, since references start from it and not from
    // the object being visited. Only the pointer grows, for example from "/objects/0" to
    // "/objects/0/children/2".
    void object(const json& obj, const json& top, const std::string& at) {
        if (!obj.is_object()) return;
        if (obj.contains("components") && obj["components"].is_object()) {
            const json& comps = obj["components"];
            const std::string c = at + "/components/";
            if (comps.contains("ScrollSnapRect") && comps["ScrollSnapRect"].is_object())
                pagedView(obj, comps, comps["ScrollSnapRect"], top, c + "ScrollSnapRect");
            if (comps.contains("ScrollRectSnap_CS") && comps["ScrollRectSnap_CS"].is_object())
                strip(comps["ScrollRectSnap_CS"], c + "ScrollRectSnap_CS");
            if (comps.contains("ScrolViewByTavi") && comps["ScrolViewByTavi"].is_object())
                springy(comps["ScrolViewByTavi"], c + "ScrolViewByTavi");
        }
        if (obj.contains("children") && obj["children"].is_array())
            for (size_t i = 0; i < obj["children"].size(); ++i)
                object(obj["children"][i], top, at + "/children/" + std::to_string(i));
    }
};

// The document, or a discarded value when it cannot be read (the scene check names why).
json readJson(const fs::path& file) {
    engine::ContentProblems ignored;
    // A discarded value is not an object, so the is_object() tests in run() skip the file.
    return engine::readPlainJsonFile(file, file.filename().string(), ignored).value_or(json(json::value_t::discarded));
}

} // namespace

int run(const fs::path& contentDir, std::ostream& out) {
    int problems = 0;
    // With an error code is_directory() does not throw, so a missing folder simply gives false and
    // is skipped.
    std::error_code ec;
    const fs::path scenes = contentDir / "scenes";
    if (fs::is_directory(scenes, ec))
        for (const auto& entry : fs::directory_iterator(scenes, ec)) {
            if (entry.path().extension() != ".json" || entry.path().stem() == "build") continue;
            const json doc = readJson(entry.path());
            if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) continue;
            Checker c{out, "scenes/" + entry.path().filename().string(), &doc["objects"]};
            // Each root is its own top object: "@Child" stays inside that root, while "@/Other"
            // can reach another one through sceneRoots.
            for (size_t i = 0; i < doc["objects"].size(); ++i)
                c.object(doc["objects"][i], doc["objects"][i], "/objects/" + std::to_string(i));
            problems += c.problems;
        }
    const fs::path prefabs = contentDir / "prefabs";
    if (fs::is_directory(prefabs, ec))
        for (const auto& entry : fs::recursive_directory_iterator(prefabs, ec)) {
            if (entry.path().extension() != ".json") continue;
            const json doc = readJson(entry.path());
            if (!doc.is_object()) continue;
            // sceneRoots keeps its nullptr, which marks a prefab. Subfolders are searched too, so
            // the relative path tells files of the same name apart.
            Checker c{out, "prefabs/" + fs::relative(entry.path(), prefabs, ec).generic_string()};
            // The document itself is the top object, and the empty string is the JSON pointer to a
            // whole document.
            c.object(doc, doc, "");
            problems += c.problems;
        }
    return problems;
}

} // namespace ScrollViewCheck
