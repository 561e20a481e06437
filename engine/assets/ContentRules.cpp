/*
 * Keeps a process-wide list of rule functions and runs them in the order they were added.
 */
#include "engine/assets/ContentRules.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <vector>

namespace engine {

namespace {
std::vector<ContentRule>& rules() {
    // Built on first use, so rules can register during static initialisation whatever the order of
    // the source files.
    static std::vector<ContentRule> r;
    return r;
}
} // namespace

std::string ContentPlace::of(const GameObject& root, const GameObject& go, const std::string& suffix) const {
    std::string path;
    // Climbs from the object to the root, putting each step in front: the second child of the
    // first child gives "/children/0/children/1".
    for (const Transform* t = &go.transform(); t && t != &root.transform(); t = t->parent())
        path = "/children/" + std::to_string(t->siblingIndex()) + path;
    return pointer + path + suffix;
}

bool ContentRules::add(ContentRule rule) {
    if (rule) rules().push_back(rule);
    return true;
}

void ContentRules::run(const GameObject& root, const ContentPlace& at, ContentProblems& out) {
    for (ContentRule r : rules())
        r(root, at, out);
}

} // namespace engine
