/*
 * Checks one object tree of content and adds a problem for each mismatch found. A run first walks
 * the tree from its root, asks each component for the child paths it will look up and follows them
 * step by step, then calls the registered rules in the order they were added. The rules sit in one
 * list shared by the program, so a rule must be added before the run that should apply it.
 */
#include "engine/assets/ContentRules.h"

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <string_view>
#include <vector>

namespace engine {

namespace {
// Built on first use, so rules added by static initialisers of other source files find a live list
// whatever the initialisation order.
std::vector<ContentRule>& rules() {
    static std::vector<ContentRule> r;
    return r;
}
// `path` under `from`: empty when every step is there, else what is missing ("'GUIPlay' has no
// child 'txtTitle'").
std::string missingStep(const Transform& from, std::string_view path) {
    const Transform* t = &from;
    std::string walked = "'" + from.gameObject().name() + "'";
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = t->find(part);
        // An empty step counts as missing, so "A//B" fails after A.
        if (part.empty() || !next) return walked + " has no child '" + std::string(part) + "'";
        t = next;
        walked = "'" + t->gameObject().name() + "'";
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return {};
}

void checkChildPathsIn(const GameObject& root, const GameObject& go, const ContentPlace& at,
                       ContentProblems& out) {
    for (const auto& c : go.components()) {
        ChildPaths paths;
        c->childPaths(paths);
        for (const ChildPaths::Entry& e : paths.entries()) {
            const Transform* from = &go.transform();
            if (e.from == ChildPaths::From::Parent) {
                // The root's parent lies outside what is checked here (a template is checked
                // alone, a scene object has none): the scene or template that places it says.
                if (&go == &root) continue;
                from = go.transform().parent();
                if (!from) continue;
            }
            const std::string missing = missingStep(*from, e.path);
            if (missing.empty()) continue;
            const std::string start = e.from == ChildPaths::From::Self ? "under" : "beside";
            out.add(at.file, at.of(root, go, std::string("/components/") + c->typeName()),
                    std::string(c->typeName()) + " looks up \"" + e.path + "\" " + start + " '" +
                        go.name() + "' at run time (" + e.what + "), but " + missing +
                        " (expected a child at that path)");
        }
    }
    for (const Transform* t : go.transform().children())
        checkChildPathsIn(root, t->gameObject(), at, out);
}
} // namespace

std::string ContentPlace::of(const GameObject& root, const GameObject& go, const std::string& suffix) const {
    std::string path;
    // Climbs from `go` to the root and puts each step in front: the second child of the root's
    // first child gives "/children/0/children/1".
    for (const Transform* t = &go.transform(); t && t != &root.transform(); t = t->parent())
        path = "/children/" + std::to_string(t->siblingIndex()) + path;
    return pointer + path + suffix;
}

bool ContentRules::add(ContentRule rule) {
    // A null rule is dropped, as run() calls each entry without a test. The result is true so that
    // a static constant can be initialised with the call.
    if (rule) rules().push_back(rule);
    return true;
}

void ContentRules::run(const GameObject& root, const ContentPlace& at, ContentProblems& out) {
    checkChildPathsIn(root, root, at, out);
    for (ContentRule r : rules())
        r(root, at, out);
}

} // namespace engine
