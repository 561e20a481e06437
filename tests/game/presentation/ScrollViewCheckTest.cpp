// `ragfight check` on the snapping scroll views: the real content is clean, and each fault in a
// small folder is one line naming its file and place.
#include "game/presentation/ScrollViewCheck.h"

#include "engine/core/ContentDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TEST(ScrollViewCheck, TheRealContentIsClean) {
    std::ostringstream out;
    // run returns the number of faults and writes one line for each, so a failure prints the
    // faults themselves.
    EXPECT_EQ(ScrollViewCheck::run(engine::defaultContentDir(), out), 0) << out.str();
}

TEST(ScrollViewCheck, EachMissingPageIconButtonOrRangeIsOneLine) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    // Clearing it first removes whatever an earlier process with the same id left behind.
    const fs::path dir = fs::temp_directory_path() / ("ragfight-scrollcheck-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before run reads it. Paged has two pages, one icon and a next button pointing at
    // an object without a Button. Empty has a content without children, NoView has no ScrollRect,
    // Strip lacks its centre and one button, and List lacks its container and rest position and
    // has its limits swapped.
    std::ofstream(dir / "scenes/Bad.json") << R"({"objects": [
      {"name": "Canvas", "children": [
        {"name": "Paged", "components": {
           "ScrollRect": {"content": "@Paged/Content"},
           "ScrollSnapRect": {"startingPage": 2, "selectedPage": "ui/dot_on", "unselectedPage": "ui/dot_off",
                              "pageSelectionIcons": "@/Canvas/Dots", "nextButton": "@/Canvas/Dots"}},
         "children": [{"name": "Content", "children": [{"name": "P1"}, {"name": "P2"}]}]},
        {"name": "Dots", "children": [{"name": "D1"}]},
        {"name": "Empty", "components": {"ScrollRect": {"content": "@Empty/Content"}, "ScrollSnapRect": {}},
         "children": [{"name": "Content"}]},
        {"name": "NoView", "components": {"ScrollSnapRect": {}}},
        {"name": "Strip", "components": {"ScrollRectSnap_CS": {"panel": "@", "bttn": [null]}}},
        {"name": "List", "components": {"ScrolViewByTavi": {"distance": [], "minY": 5, "maxY": -5}}}]}]})";
    std::ostringstream out;
    const int n = ScrollViewCheck::run(dir, out);
    // The text is compared whole, so order and wording count too. Two pages are numbered 0 and 1,
    // which puts startingPage 2 out of range. A view without pages or without a ScrollRect gives a
    // single line, with no further complaints about its pages or icons.
    const std::string expected =
        "scenes/Bad.json: /objects/0/children/0/components/ScrollSnapRect/nextButton: 'Dots' has no Button "
        "(expected a button that turns the page)\n"
        "scenes/Bad.json: /objects/0/children/0/components/ScrollSnapRect/startingPage: page 2 does not "
        "exist "
        "(expected 0 to 1)\n"
        "scenes/Bad.json: /objects/0/children/0/components/ScrollSnapRect/pageSelectionIcons: 1 page icons "
        "for 2 "
        "pages (expected one icon per page)\n"
        "scenes/Bad.json: /objects/0/children/2/components/ScrollSnapRect: the paged view's content has no "
        "pages "
        "(expected one child per page)\n"
        "scenes/Bad.json: /objects/0/children/3/components/ScrollSnapRect: a paged view needs a ScrollRect "
        "with a "
        "content rectangle on the same object\n"
        "scenes/Bad.json: /objects/0/children/4/components/ScrollRectSnap_CS/center: a snapping strip needs "
        "its "
        "centre marker\n"
        "scenes/Bad.json: /objects/0/children/4/components/ScrollRectSnap_CS/bttn/0: button 0 is missing\n"
        "scenes/Bad.json: /objects/0/children/5/components/ScrolViewByTavi/rectContainer: a springy list "
        "needs "
        "its container\n"
        "scenes/Bad.json: /objects/0/children/5/components/ScrolViewByTavi/distance: a springy list needs "
        "its "
        "rest position (distance[0])\n"
        "scenes/Bad.json: /objects/0/children/5/components/ScrolViewByTavi/minY: minY is above maxY "
        "(expected "
        "minY <= maxY)\n";
    EXPECT_EQ(out.str(), expected);
    // Three lines for Paged, one each for Empty and NoView, two for Strip and three for List.
    EXPECT_EQ(n, 10);
    fs::remove_all(dir);
}
