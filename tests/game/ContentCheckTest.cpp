// The real content folder passes the content check: every prefab, resource template and scene
// loads, every reference resolves, every template can be copied. A copy with faults added fails
// with one line per fault.
#include "engine/assets/ContentCheck.h"
#include "engine/assets/JsonFile.h"
#include "engine/core/ContentDir.h"
#include "engine/physics/Physics2D.h"
#include "game/menu/CatalogueCheck.h"
#include "game/presentation/ScrollViewCheck.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Splits on newlines and drops them, so "a\nb\n" gives two entries with no empty one at the end.
// Having whole lines lets a test demand an exact match instead of a substring.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

void write(const fs::path& file, const std::string& text) {
    // The file's folder is made first, since an ofstream creates no folders; one that already
    // exists is no error. An existing file is replaced.
    fs::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before a check reads it.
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
    // A leftover folder from an earlier process with the same id has to go: fs::copy without an
    // overwrite option fails on files that already exist.
    fs::remove_all(copy);
    fs::copy(engine::defaultContentDir(), copy, fs::copy_options::recursive);
    std::ostringstream clean;
    // Baseline count on the untouched copy, taken before any fault is added, so the last assertion
    // measures just what the faults add.
    const int before = engine::runContentCheck(copy, clean);

    // One prefab with two faults, the layer and the component name; both must be reported, so the
    // check may not stop at the first.
    write(copy / "prefabs/zz_broken.json",
          R"({"name": "Broken", "layer": "Player9", "components": {"HealthScrip": {}}})");
    // This scene is not entered in build.json, yet its line is expected below: the check has to
    // find scene files by itself.
    write(copy / "scenes/ZzBroken.json", R"({"objects": [{"prefab": "fighters/not_there"}]})");
    {
        std::ifstream in(copy / "scenes/build.json");
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        const auto open = text.find('[');
        // Without this stop, npos + 1 would wrap to 0 and the name would land in front of the
        // whole document.
        ASSERT_NE(open, std::string::npos);
        // Inserted as the first entry, which is why the expected path is /scenes/0. The trailing
        // comma needs a list that already holds a scene.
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
    // Two problems from the prefab, one from the scene and one from the scene list. The exact sum
    // also catches a fault that is reported twice or sets off further lines.
    EXPECT_EQ(after, before + 4) << out.str();
    fs::remove_all(copy);
}

// One depth rule for every reader of content: a scene nested far too deeply is refused where it is
// read, by the game's loader and the check alike, and no walk over a document overflows its stack.
TEST(ContentCheck, DeeplyNestedDocumentsAreRefusedByEveryReaderWithoutExhaustingTheStack) {
    const fs::path dir = fs::temp_directory_path() / ("ragfight-deep-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A valid physics file for the checks run on this folder; it is overwritten with a deep one
    // near the end, once they are done.
    fs::copy(engine::defaultContentDir() / "physics.json", dir / "physics.json");
    write(dir / "scenes/build.json", R"({"scenes": ["Deep"]})");
    // Generated here: 100,000 levels in one value of a scene that is otherwise empty.
    const int levels = 100000;
    // The brackets balance, so depth is the one thing wrong with this JSON.
    write(dir / "scenes/Deep.json", R"({"objects": [], "deep": )" + std::string(levels, '[') +
                                        std::string(levels, ']') + "}");
    // Column 280 follows from the text: the prefix is 24 characters and its open object is level
    // 1, so the bracket at column 25 is level 2 and the one at column 280 is level 257, the first
    // past the limit.
    const std::string refused = "scenes/Deep.json: /: nested too deeply at line 1, column 280 (expected arrays "
                                "and objects at most 256 levels inside one another)";
    struct Case {
        const char* what;
        std::function<int(std::ostream&)> run;
        // The checks with an empty line must still get through the folder with the deep scene in
        // it and return 0.
        std::string line; ///< expected in the output; empty: no problems of its own
    };
    const Case cases[] = {
        {"the scene check", [&](std::ostream& o) { return engine::runContentCheck(dir, o); }, refused},
        {"the mode catalogue check", [&](std::ostream& o) { return CatalogueCheck::run(dir, o); }, ""},
        {"the scroll view check", [&](std::ostream& o) { return ScrollViewCheck::run(dir, o); }, ""},
        {"the game's loader", [&](std::ostream& o) {
             engine::ContentProblems problems;
             const bool read = engine::readJsonFile(dir / "scenes/Deep.json", "scenes/Deep.json", problems).has_value();
             for (const auto& l : problems.lines())
                 o << l << "\n";
             // A refusal that recorded no problem would return 0 here and fail the count expected
             // below.
             return read ? 0 : static_cast<int>(problems.size());
         },
         refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out;
        const int problems = c.run(out);
        if (c.line.empty()) {
            EXPECT_EQ(problems, 0) << out.str();
        } else {
            // At least one, not exactly one: this folder holds very little content, so a check may
            // have more to report.
            EXPECT_GE(problems, 1);
            EXPECT_NE(out.str().find(c.line), std::string::npos) << out.str();
        }
    }

    // The limit itself: 256 levels read, 257 do not; brackets inside strings do not count.
    struct Depth {
        int levels;
        bool reads;
    };
    for (const Depth& d : {Depth{256, true}, Depth{257, false}}) {
        SCOPED_TRACE(d.levels);
        engine::ContentProblems problems;
        EXPECT_EQ(engine::parseJsonText(std::string(d.levels, '[') + std::string(d.levels, ']'), "t.json", problems)
                      .has_value(),
                  d.reads);
    }
    engine::ContentProblems problems;
    // The string holds 1000 brackets and then an escaped quote, which must not be taken for its
    // end. The message is evaluated only on failure, when there should be a line to show.
    EXPECT_TRUE(engine::parseJsonText("[\"" + std::string(1000, '[') + "\\\"\"]", "t.json", problems)) << problems.lines()[0];

    // No object surrounds the brackets this time, so level 257 is at column 257.
    write(dir / "physics.json", std::string(levels, '[') + std::string(levels, ']'));
    std::string error;
    EXPECT_FALSE(engine::Physics2D::loadSettingsFile((dir / "physics.json").string(), error));
    EXPECT_NE(error.find("nested too deeply at line 1, column 257"), std::string::npos) << error;
    fs::remove_all(dir);
}

// Every content file read has a size limit, so a huge file is refused before it is parsed.
TEST(ContentCheck, AContentFileLargerThanTheLimitIsRefusedUnread) {
    const fs::path file = fs::temp_directory_path() / ("ragfight-large-" + std::to_string(::getpid()) + ".json");
    fs::remove(file);
    {
        // The file must exist before it can be resized, and its two bytes are valid JSON for the
        // second read. The scope closes the stream first, so they are written out before the size
        // changes.
        std::ofstream out(file);
        out << "[]";
    }
    fs::resize_file(file, engine::kMaxContentFileBytes + 1); // a sparse file: nothing is written
    engine::ContentProblems problems;
    // The second argument is the name used in messages, which is why the expected line says
    // scenes/Big.json and not the temporary path.
    EXPECT_FALSE(engine::readJsonFile(file, "scenes/Big.json", problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems.lines()[0], "scenes/Big.json: /: the file is too large: 16777217 bytes (expected at most "
                                   "16777216)");
    // Cutting back to two bytes leaves the original "[]". The same file now reads, so size alone
    // caused the refusal.
    fs::resize_file(file, 2);
    problems = {};
    EXPECT_TRUE(engine::readJsonFile(file, "scenes/Big.json", problems));
    fs::remove(file);
}
