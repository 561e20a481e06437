// `ragfight check` and the children a component looks up by name at run time: every path a
// component declares (Component::childPaths), under its own object or beside it under its
// parent, must be there in the content that uses it, or the check names the file, the
// component's place, the path and the step where it breaks off.
#include "engine/assets/ContentRules.h"
#include "engine/assets/Documents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Looks up one child of its own and one beside it, as content sets them.
class PathSeeker : public engine::Component {
    ENGINE_COMPONENT(PathSeeker)
public:
    void reflect(engine::Fields& f) override {
        f("own", own);
        f("sibling", sibling);
    }
    void childPaths(engine::ChildPaths& out) const override {
        if (!own.empty()) out.own(own, "its label");
        if (!sibling.empty()) out.sibling(sibling, "its neighbour");
    }
    std::string own, sibling;
};

std::vector<std::string> problemsOf(const std::string& text) {
    engine::Engine eng;
    engine::Scene scene("t", -1);
    engine::ContentProblems problems;
    engine::GameObject* root =
        engine::buildPrefabDocument(nlohmann::json::parse(text), "seeker.json", scene, problems);
    EXPECT_TRUE(root) << (problems.lines().empty() ? "" : problems.lines().front());
    if (root) engine::ContentRules::run(*root, {"seeker.json", ""}, problems);
    return problems.lines();
}

} // namespace

ENGINE_REGISTER_COMPONENT(PathSeeker)

TEST(ChildPathCheck, EveryDeclaredPathMustBeInTheContentThatUsesTheComponent) {
    struct Case {
        const char* what;
        const char* doc;
        const char* problem; ///< the one line expected, or nullptr for none
    };
    const Case cases[] = {
        {"own path there",
         R"({"name": "Hud", "components": {"PathSeeker": {"own": "Box/Label"}},
             "children": [{"name": "Box", "children": [{"name": "Label"}]}]})",
         nullptr},
        {"own path that stops one step short",
         R"({"name": "Hud", "components": {"PathSeeker": {"own": "Box/Label"}},
             "children": [{"name": "Box", "children": [{"name": "Caption"}]}]})",
         "seeker.json: /components/PathSeeker: PathSeeker looks up \"Box/Label\" under 'Hud' at run time "
         "(its label), but 'Box' has no child 'Label' (expected a child at that path)"},
        {"own path whose first step is missing",
         R"({"name": "Hud", "components": {"PathSeeker": {"own": "Box/Label"}},
             "children": [{"name": "Label"}]})",
         "seeker.json: /components/PathSeeker: PathSeeker looks up \"Box/Label\" under 'Hud' at run time "
         "(its label), but 'Hud' has no child 'Box' (expected a child at that path)"},
        {"sibling there",
         R"({"name": "Body", "children": [{"name": "Arm", "components": {"PathSeeker": {"sibling": "Hand"}}},
                                           {"name": "Hand"}]})",
         nullptr},
        {"sibling missing, deeper in the tree",
         R"({"name": "Body", "children": [{"name": "Side", "children": [
                {"name": "Leg"}, {"name": "Arm", "components": {"PathSeeker": {"sibling": "Hand"}}}]}]})",
         "seeker.json: /children/0/children/1/components/PathSeeker: PathSeeker looks up \"Hand\" beside "
         "'Arm' at run time (its neighbour), but 'Side' has no child 'Hand' (expected a child at that path)"},
        {"a root's sibling is the placing document's business",
         R"({"name": "Arm", "components": {"PathSeeker": {"sibling": "Hand"}}})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = problemsOf(c.doc);
        if (!c.problem) {
            EXPECT_TRUE(lines.empty()) << lines.front();
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "(no problem)" : lines.front());
        EXPECT_EQ(lines.front(), c.problem);
    }
}
