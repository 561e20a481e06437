// The game's own adverts come from its content: the fighters drawn in their prefabs' colours.
#include "engine/assets/HouseAdContent.h"
#include "engine/core/ContentDir.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(HouseAdsContent, TheRealAdvertsReadCleanAndDrawTheFightersInTheirColours) {
    engine::Engine engine;
    engine::ContentProblems problems;
    auto doc = engine::readJsonFile(engine::defaultContentDir() / engine::kHouseAdFile, "ads.json", problems);
    ASSERT_TRUE(doc);
    const auto previous = engine::contentDir();
    // The file above is read by its full path, but parsing works with the global content
    // directory, so that is pointed at the real content for this one call. It is restored before
    // the next check, so a failure cannot leave it changed for other tests.
    engine::setContentDir(engine::defaultContentDir());
    const engine::HouseAdContent c = engine::parseHouseAdContent(*doc, "ads.json", problems);
    engine::setContentDir(previous);
    // The message is only built when the check fails, so lines() has a first entry whenever it is
    // read.
    EXPECT_TRUE(problems.empty()) << problems.lines()[0];
    // This one stops the test, because creatives[0] is read further down.
    ASSERT_GE(c.creatives.size(), 4u);
    for (const auto& ad : c.creatives) {
        SCOPED_TRACE(ad.headline);
        EXPECT_FALSE(ad.body.empty());
        EXPECT_GE(ad.picture.size(), 3u) << "every advert has a picture";
    }
    // The player's prefab paints its parts "#1b2430" (SetupScript.colorNormal); its eye keeps white.
    const auto& first = c.creatives[0].picture;
    const engine::Color playerBlue = engine::Color32{0x1b, 0x24, 0x30, 0xff}.toColor();
    EXPECT_TRUE(std::any_of(first.begin(), first.end(),
                            [&](const engine::PictureShape& s) { return s.color == playerBlue; }));
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [&](const engine::PictureShape& s) {
        return s.color == engine::Color::white();
    }));
}
