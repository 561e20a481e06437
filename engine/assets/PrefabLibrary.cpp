/*
 * Loads template documents on first request and keeps the results, with the scene that owns a
 * template's objects, under the file label. A request passes the path check, the cache, the file
 * test and the nesting limit before anything is built. Building may ask for further templates, so
 * get can re-enter itself; the loading flag and the stack of labels track that recursion. A file
 * that fails to build is remembered as well, and a change of content folder empties the cache.
 */
#include "engine/assets/PrefabLibrary.h"

#include "engine/core/ContentDir.h"
#include "engine/assets/Documents.h"
#include "engine/assets/JsonFile.h"

#include <algorithm>

namespace engine {
namespace {
// A new content folder invalidates every template read from the old one.
[[maybe_unused]] const bool forgetsOnNewFolder = onContentDirChanged([] { PrefabLibrary::instance().clear(); });
} // namespace

PrefabLibrary& PrefabLibrary::instance() {
    // Never destroyed: templates hold components whose destructors may talk to services that are
    // gone by the time static objects are torn down.
    static PrefabLibrary* library = new PrefabLibrary();
    return *library;
}

std::filesystem::path PrefabLibrary::fileOf(Kind kind, std::string_view path) {
    return contentDir() / (kind == Kind::Prefab ? "prefabs" : "resources") / (std::string(path) + ".json");
}

std::string PrefabLibrary::labelOf(Kind kind, std::string_view path) {
    return std::string(kind == Kind::Prefab ? "prefabs/" : "resources/") + std::string(path) + ".json";
}

bool PrefabLibrary::exists(Kind kind, std::string_view path) {
    std::error_code ec;
    // The error_code overload turns a file system error into false instead of an exception.
    return std::filesystem::is_regular_file(fileOf(kind, path), ec);
}

namespace {
// Paths stay inside their folder: no empty steps, no "." or "..", no absolute paths.
bool validPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    size_t start = 0;
    // Walks the path one step at a time. For "Fixleg/BoxCollider" the slash is at 6, so the first
    // step is "Fixleg"; start becomes 7, the second step runs to the end and the loop breaks.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view step =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (step.empty() || step == "." || step == ".." || step.find('\\') != std::string_view::npos)
            return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}
} // namespace

PrefabLibrary::Result PrefabLibrary::get(Kind kind, std::string_view path, ContentProblems* problems) {
    const char* what = kind == Kind::Prefab ? "prefab" : "resource";
    if (!validPath(path))
        return {nullptr, std::string("invalid ") + what + " path '" + std::string(path) +
                             "' (expected names separated by '/', such as \"Fixleg/BoxCollider\")"};
    // The label carries the folder, so a prefab and a resource with the same path get separate
    // entries.
    const std::string label = labelOf(kind, path);
    auto it = m_entries.find(label);
    if (it != m_entries.end()) {
        Entry& e = it->second;
        // An entry still loading means its own build asked for it again. If a contains b and b
        // contains a, the stack holds a and b, and the message reads "prefabs/a.json ->
        // prefabs/b.json -> prefabs/a.json".
        if (e.loading) {
            std::string chain;
            auto start = std::find(m_loading.begin(), m_loading.end(), label);
            for (auto c = start; c != m_loading.end(); ++c)
                chain += *c + " -> ";
            return {nullptr, std::string(what) + " cycle: " + chain + label +
                                 " (expected templates not to contain themselves)"};
        }
        // A finished entry without a root is an earlier failure; the file is not read again until
        // clear().
        if (!e.root) {
            if (problems) problems->append(e.problems);
            return {nullptr, std::string(what) + " '" + std::string(path) + "' could not be loaded (see " +
                                 label + ")"};
        }
        return {e.root, {}};
    }
    // No entry is made for a missing file, so one added later is found by the next request.
    if (!exists(kind, path))
        return {nullptr, std::string("unknown ") + what + " '" + std::string(path) + "' (expected a file " +
                             label + ")"};

    // With 32 templates already loading, the next is refused. This comes before the entry is
    // created, so the same template can still load from a shallower place.
    if (m_loading.size() >= kMaxNesting) {
        std::string chain;
        for (const std::string& l : m_loading)
            chain += l + " -> ";
        return {nullptr, std::string(what) + " nesting deeper than " + std::to_string(kMaxNesting) +
                             " levels: " + chain + label + " (expected at most " +
                             std::to_string(kMaxNesting) + " templates inside one another)"};
    }

    Entry& e = m_entries[label];
    // The flag and the stack must be set before building, because nested requests test them.
    e.loading = true;
    m_loading.push_back(label);
    auto scene = std::make_unique<Scene>(std::string(what) + ":" + std::string(path), -1);
    GameObject* root = nullptr;
    if (auto doc = readJsonFile(fileOf(kind, path), label, e.problems))
        root = buildPrefabDocument(*doc, label, *scene, e.problems);
    m_loading.pop_back();
    // The map may have grown while nested templates loaded; look the entry up again.
    Entry& done = m_entries[label];
    done.loading = false;
    if (root) {
        // The entry takes over the scene and with it the root. On failure the local pointer still
        // owns the scene and deletes whatever was partly built.
        done.scene = std::move(scene);
        done.root = root;
        return {root, {}};
    }
    if (problems)
        problems->append(done.problems);
    else if (!done.logged) {
        done.problems.log();
        done.logged = true;
    }
    return {nullptr,
            std::string(what) + " '" + std::string(path) + "' could not be loaded (see " + label + ")"};
}

void PrefabLibrary::clear() {
    // Drop the scenes one by one; a template's components may look at other templates while going.
    while (!m_entries.empty()) {
        // The entry leaves the map before its objects are destroyed, so a destructor that calls
        // back into the library finds a consistent map. Entries added meanwhile are caught by the
        // loop condition.
        auto node = m_entries.extract(m_entries.begin());
        node.mapped().scene.reset();
    }
    m_loading.clear();
}

} // namespace engine
