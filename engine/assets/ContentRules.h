#pragma once
// Checks of the game's own that `ragfight check` runs on every loaded template and on every
// top-level object of every scene, after the engine's own checks passed for it. A rule looks
// at the object tree and adds a problem per thing it finds wrong, naming the file and the place.
//
//     void checkWeapons(const engine::GameObject& root, const engine::ContentPlace& at,
//                       engine::ContentProblems& out);
//     ENGINE_REGISTER_CONTENT_RULE(checkWeapons)
#include "engine/assets/ContentProblems.h"
#include "engine/core/ComponentRegistry.h"

#include <string>

namespace engine {

class GameObject;

/// Where a checked object tree sits: its file and the JSON pointer of its root object there
/// ("" for a template's root, "/objects/3" for a scene's fourth object).
struct ContentPlace {
    std::string file;
    std::string pointer;
    /// The pointer of `go`, an object of this tree, with `suffix` appended: children are
    /// counted by their place among their siblings ("/children/1/components/Type").
    std::string of(const GameObject& root, const GameObject& go, const std::string& suffix = {}) const;
};

using ContentRule = void (*)(const GameObject& root, const ContentPlace& at, ContentProblems& out);

struct ContentRules {
    /// Adds a rule (safe during static initialisation).
    static bool add(ContentRule rule);
    /// Runs every rule on one object tree, after the engine's own rule for all content: every
    /// child a component declares it looks up by name at run time (Component::childPaths) is
    /// there.
    static void run(const GameObject& root, const ContentPlace& at, ContentProblems& out);
};

} // namespace engine

#define ENGINE_REGISTER_CONTENT_RULE(fn)                                                                     \
    [[maybe_unused]] static const bool ENGINE_CORE_CAT(engineContentRuleRegistered_, __LINE__) =             \
        ::engine::ContentRules::add(&fn);
