// The real content folder passes the content check: every prefab, resource template and scene
// loads, every reference resolves, every template can be copied. A copy with faults added fails
// with one line per fault.
#include "engine/assets/ContentCheck.h"
#include "engine/core/ContentDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Runs the content check on a folder and compares the problem count it returns and the report it
// prints. One test expects zero problems in the real folder; the other copies that folder to a
// temporary place, plants four faults and looks for four exact messages. Splitting the report into
// lines makes each expected message match a whole line, not a part of one. Only the copy is ever
// written to.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Replaces a file that already exists, as happens to build.json. The temporary stream closes at
// the end of its statement, so the text is on disk before the check runs.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}
} // namespace

TEST(ContentCheck, RealContentHasNoProblems) {
    std::ostringstream out;
    const int problems = engine::runContentCheck(engine::defaultContentDir(), out);
    EXPECT_EQ(problems, 0) << out.str();
}

TEST(ContentCheck, BrokenCopyOfTheRealContentFailsWithTheRightLines) {
    const fs::path copy =
        fs::temp_directory_path() / ("ragfight-content-check-" + std::to_string(::getpid()));
    // Without an overwrite option fs::copy fails on files that exist, so leftovers under the same
    // process id must go first.
    fs::remove_all(copy);
    fs::copy(engine::defaultContentDir(), copy, fs::copy_options::recursive);
    std::ostringstream clean;
    // The count before any fault is planted, so the final comparison measures only what was added.
    const int before = engine::runContentCheck(copy, clean);

    write(copy / "prefabs/zz_broken.json",
          R"({"name": "Broken", "layer": "Player9", "components": {"HealthScrip": {}}})");
    write(copy / "scenes/ZzBroken.json", R"({"objects": [{"prefab": "fighters/not_there"}]})");
    {
        std::ifstream in(copy / "scenes/build.json");
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        const auto open = text.find('[');
        ASSERT_NE(open, std::string::npos);
        // Inserted right after the first bracket, the name becomes entry 0, hence /scenes/0 in the
        // expected line. The trailing comma needs at least one entry to follow.
        text.insert(open + 1, "\"NoSuchScene\", ");
        write(copy / "scenes/build.json", text);
    }
    std::ostringstream out;
    const int after = engine::runContentCheck(copy, out);
    const auto lines = linesOf(out.str());
    for (const std::string expected : {
             "prefabs/zz_broken.json: /layer: unknown layer 'Player9' (expected one of the layers of "
             "physics.json; "
             "did you mean 'Player1'?)",
             "prefabs/zz_broken.json: /components/HealthScrip: unknown component type 'HealthScrip' "
             "(expected a "
             "registered component type; did you mean 'HealthScript'?)",
             "scenes/ZzBroken.json: /objects/0/prefab: unknown prefab 'fighters/not_there' (expected a file "
             "prefabs/fighters/not_there.json)",
             "scenes/build.json: /scenes/0: unknown scene 'NoSuchScene' (expected a file "
             "scenes/NoSuchScene.json)",
         })
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected << "\n"
                                                                                << out.str();
    // An exact count also catches a fault that is reported twice or sets off further problems.
    EXPECT_EQ(after, before + 4) << out.str();
    fs::remove_all(copy);
}
