#pragma once
// Templates loaded from content: prefab documents (content/prefabs/<path>.json) and resource
// templates (content/resources/<path>.json). Each template lives in its own non-live scene, so it
// never receives hooks; copies are made with Engine::instantiate.
#include "engine/assets/ContentProblems.h"
#include "engine/core/Scene.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PrefabLibrary {
public:
    enum class Kind { Prefab, Resource };

    /// Templates may contain templates (instances, variants, template fields) this many levels
    /// deep; real content stays far below. Deeper chains are refused with the chain of files
    /// instead of exhausting the stack of the loader.
    static constexpr size_t kMaxNesting = 32;

    struct Result {
        GameObject* root = nullptr; ///< the template root; nullptr when it could not be loaded
        std::string error;          ///< why not, as a message for the place that asked
    };

    /// The process-wide library (lives to the end of the process). Main thread only.
    static PrefabLibrary& instance();

    /// The template at `path` ("fighters/enemy_basic", "Fixleg/BoxCollider"), loaded on first use.
    /// A broken file's own problems are appended to `problems` (or logged once when it is null).
    /// Needs a current Engine when the document contains prefab instances.
    Result get(Kind kind, std::string_view path, ContentProblems* problems = nullptr);
    /// Whether a template file exists for `path` (does not load it).
    static bool exists(Kind kind, std::string_view path);
    /// contentDir()/prefabs/<path>.json or contentDir()/resources/<path>.json.
    static std::filesystem::path fileOf(Kind kind, std::string_view path);
    /// The file relative to the content folder, as problems name it: "prefabs/<path>.json".
    static std::string labelOf(Kind kind, std::string_view path);

    /// Forgets every template (their objects are deleted; refs to them read as null).
    void clear();

private:
    PrefabLibrary() = default;
    struct Entry {
        std::unique_ptr<Scene> scene;
        GameObject* root = nullptr;
        ContentProblems problems;
        bool loading = false;
        bool logged = false;
    };
    std::map<std::string, Entry, std::less<>> m_entries;
    std::vector<std::string> m_loading; ///< labels being loaded, outermost first (cycle detection)
};

} // namespace engine
