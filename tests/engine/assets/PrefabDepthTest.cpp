// Templates inside templates: a chain of prefab files each naming the next, as a child instance,
// as a variant or through a template field. Chains up to the nesting limit load; deeper ones are
// refused with the chain of files, in the content check and in the game, and never exhaust the
// stack however long they are.
#include "AssetTestComponents.h"

#include "engine/assets/ContentCheck.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/ContentDir.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

enum class Link { Child, Variant, TemplateField };

// Prefab i of a chain: names prefab i + 1, the last one names nothing.
std::string chainDocument(Link link, int i, int length) {
    const std::string next = "\"chain/p" + std::to_string(i + 1) + "\"";
    if (i + 1 == length) return R"({"name": "End"})";
    switch (link) {
    case Link::Child:
        return R"({"name": "P", "children": [{"prefab": )" + next + "}]}";
    case Link::Variant:
        return R"({"prefab": )" + next + "}";
    case Link::TemplateField:
        return R"({"name": "P", "components": {"EveryKind": {"spawn": )" + next + "}}}";
    }
    return {};
}

// "prefabs/chain/p0.json -> ... -> prefabs/chain/p<n>.json"
std::string chainText(int n) {
    std::string out;
    for (int i = 0; i <= n; ++i)
        out += (i ? " -> " : "") + std::string("prefabs/chain/p") + std::to_string(i) + ".json";
    return out;
}

} // namespace

TEST(PrefabDepth, ChainsDeeperThanTheLimitAreRefusedWithTheirFiles) {
    constexpr int kLimit = static_cast<int>(PrefabLibrary::kMaxNesting);
    struct Case {
        const char* name;
        Link link;
        int length;
        bool loads;
    };
    const Case cases[] = {
        {"child instances at the limit", Link::Child, kLimit, true},
        {"child instances one past the limit", Link::Child, kLimit + 1, false},
        {"variants at the limit", Link::Variant, kLimit, true},
        {"variants one past the limit", Link::Variant, kLimit + 1, false},
        {"template fields at the limit", Link::TemplateField, kLimit, true},
        {"template fields one past the limit", Link::TemplateField, kLimit + 1, false},
        // Long enough to overflow the stack of a recursive loader in every build.
        {"three thousand child instances", Link::Child, 3000, false},
        {"three thousand variants", Link::Variant, 3000, false},
    };
    const fs::path root = fs::temp_directory_path() / ("ragfight-prefab-depth-" + std::to_string(::getpid()));
    const fs::path previous = contentDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(root / "prefabs" / "chain");
        fs::create_directories(root / "scenes");
        fs::copy_file(fs::path(assettest::fixtureDir("good")) / "physics.json", root / "physics.json");
        for (int i = 0; i < c.length; ++i)
            std::ofstream(root / "prefabs" / "chain" / ("p" + std::to_string(i) + ".json"))
                << chainDocument(c.link, i, c.length);
        std::ofstream(root / "scenes" / "Main.json") << R"({"objects": [{"prefab": "chain/p0"}]})";
        std::ofstream(root / "scenes" / "build.json") << R"({"scenes": ["Main"]})";

        // The content check: its problem count is the exit status of `ragfight check`.
        std::ostringstream out;
        const int problems = runContentCheck(root, out);
        const std::string refusal = "nesting deeper than " + std::to_string(kLimit) +
                                    " levels: " + chainText(kLimit) + " (expected at most " +
                                    std::to_string(kLimit) + " templates inside one another)";
        if (c.loads) {
            EXPECT_EQ(problems, 0) << out.str();
        } else {
            EXPECT_GT(problems, 0);
            EXPECT_NE(out.str().find(refusal), std::string::npos) << out.str().substr(0, 2000);
        }

        // The game: the scene that instances the chain loads, or is refused and the game stays.
        {
            Engine engine;
            setContentDir(root);
            engine.scenes().registerScene("Main", [](Scene& scene) {
                ContentProblems found;
                auto res = PrefabLibrary::instance().get(PrefabLibrary::Kind::Prefab, "chain/p0", &found);
                if (res.root) Engine::current().instantiateInto(scene, *res.root);
                return res.root != nullptr;
            });
            EXPECT_EQ(engine.loadSceneNow("Main"), c.loads);
            PrefabLibrary::instance().clear();
            setContentDir(previous);
        }
    }
    fs::remove_all(root);
}
