// content/ads.json: every setting out of range or of the wrong kind is one problem naming its
// place, and the value is clamped or left at its default so the adverts still run.
#include "engine/assets/HouseAdContent.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// One settings document and what must come of it. Each row gives all three values, so a row with
// one bad setting also shows that the other two are unaffected by it.
struct Case {
    const char* doc;
    const char* problem; ///< "" for none
    float fill, closeButtonDelay, rewardedSeconds;
};

// A number out of range moves to the nearest bound, so a fill of 1.5 becomes 1. A value of the
// wrong kind has no nearest bound and gives the default, so "two" becomes 2. The end of each
// message says which of the two happened.
TEST(HouseAdContent, SettingsOutOfRangeAreReportedAndClamped) {
    // The empty document pins the defaults 0.85, 2 and 5, which the later rows expect for settings
    // they do not give. The misspelt "fil" is reported and leaves fill at 0.85.
    const Case cases[] = {
        {R"({"fill": 0.5, "closeButtonDelay": 3, "rewardedSeconds": 4})", "", 0.5f, 3, 4},
        {R"({})", "", 0.85f, 2, 5},
        {R"({"fill": -0.2})", "ads.json: /fill: expected a number from 0 to 1, got -0.2 (clamped to 0)", 0, 2,
         5},
        {R"({"fill": 1.5})", "ads.json: /fill: expected a number from 0 to 1, got 1.5 (clamped to 1)", 1, 2,
         5},
        {R"({"closeButtonDelay": "two"})",
         "ads.json: /closeButtonDelay: expected a number from 0 to 60, got \"two\" (using 2)", 0.85f, 2, 5},
        {R"({"rewardedSeconds": -5})",
         "ads.json: /rewardedSeconds: expected a number from 0 to 600, got -5 (clamped to 0)", 0.85f, 2, 0},
        {R"({"fil": 0.5})",
         "ads.json: /fil: unknown setting (expected fill, closeButtonDelay, rewardedSeconds, rewardedLinger, "
         "interstitialGap, roundsBetween or creatives)",
         0.85f, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        ContentProblems problems;
        const HouseAdContent got = parseHouseAdContent(ContentJson::parse(c.doc), "ads.json", problems);
        // Looks at the first character: an empty string starts with its terminating zero, which is
        // false and means no problem is expected.
        if (*c.problem) {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems.lines()[0], c.problem);
        } else {
            EXPECT_TRUE(problems.empty()) << problems.lines()[0];
        }
        EXPECT_FLOAT_EQ(got.settings.fill, c.fill);
        EXPECT_FLOAT_EQ(got.settings.closeButtonDelay, c.closeButtonDelay);
        EXPECT_FLOAT_EQ(got.settings.rewardedSeconds, c.rewardedSeconds);
    }
}

// The two settings treat a negative number differently: a gap of -1 is clamped to 0, but -2 rounds
// gives the default 1, the same as a fraction or a text does. Zero is a valid value for both.
TEST(HouseAdContent, TheInterstitialPaceIsReadAndItsFaultsNamed) {
    struct PaceCase {
        const char* doc;
        const char* problem; ///< "" for none
        float gap;
        int rounds;
    };
    const PaceCase cases[] = {
        {R"({})", "", 180, 1},
        {R"({"interstitialGap": 90, "roundsBetween": 2})", "", 90, 2},
        {R"({"interstitialGap": 0, "roundsBetween": 0})", "", 0, 0},
        {R"({"interstitialGap": -1})",
         "ads.json: /interstitialGap: expected a number from 0 to 3600, got -1 (clamped to 0)", 0, 1},
        {R"({"roundsBetween": 1.5})",
         "ads.json: /roundsBetween: expected a whole number from 0 to 100, got 1.5 (using 1)", 180, 1},
        {R"({"roundsBetween": -2})",
         "ads.json: /roundsBetween: expected a whole number from 0 to 100, got -2 (using 1)", 180, 1},
        {R"({"roundsBetween": "one"})",
         "ads.json: /roundsBetween: expected a whole number from 0 to 100, got \"one\" (using 1)", 180, 1},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.doc);
        ContentProblems problems;
        const HouseAdContent got = parseHouseAdContent(ContentJson::parse(c.doc), "ads.json", problems);
        if (*c.problem) {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems.lines()[0], c.problem);
        } else {
            EXPECT_TRUE(problems.empty()) << problems.lines()[0];
        }
        EXPECT_FLOAT_EQ(got.settings.interstitialGap, c.gap);
        EXPECT_EQ(got.settings.roundsBetween, c.rounds);
    }
}

// "needs" is optional: without it the field is empty and nothing is reported. A value of the wrong
// kind is reported, yet the advert stays in the list, so all three entries come back.
TEST(HouseAdContent, AnAdvertNamesTheFeatureItNeeds) {
    ContentProblems problems;
    const HouseAdContent got = parseHouseAdContent(
        ContentJson::parse(R"({"creatives": [{"headline": "BOOST", "needs": "boosters"}, {"headline": "PLAY"},
                                             {"headline": "BAD", "needs": 3}]})"),
        "ads.json", problems);
    ASSERT_EQ(got.creatives.size(), 3u);
    EXPECT_EQ(got.creatives[0].needs, "boosters");
    EXPECT_EQ(got.creatives[1].needs, "");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems.lines()[0], "ads.json: /creatives/2/needs: expected a string, got 3");
}

// Faults are handled at the level where they occur. A bad picture item is dropped while its advert
// stays, and of the three entries in the list two come back, although all three have faults.
TEST(HouseAdContent, CreativesAreReadAndTheirFaultsNamed) {
    ContentProblems problems;
    const HouseAdContent got = parseHouseAdContent(ContentJson::parse(R"({"creatives": [
        {"headline": "BRAWL", "body": "Fight!", "accent": "#ff0000",
         "picture": [{"shape": "circle", "center": [1, 2], "size": [3, 3], "color": "#00ff00"},
                     {"shape": "star"},
                     {"prefab": "no/such_prefab"}]},
        {"body": "no headline", "background": "red"},
        7]})"),
                                                   "ads.json", problems);
    ASSERT_EQ(got.creatives.size(), 2u);
    EXPECT_EQ(got.creatives[0].headline, "BRAWL");
    // Six digits leave out the alpha, which then becomes 1; ff maps to 1 and 00 to 0.
    EXPECT_EQ(got.creatives[0].accent, (Color{1, 0, 0, 1}));
    ASSERT_EQ(got.creatives[0].picture.size(), 1u) << "the two bad items are left out";
    EXPECT_EQ(got.creatives[0].picture[0].shape, SpriteShape::Circle);
    EXPECT_EQ(got.creatives[0].picture[0].center, (Vec2{1, 2}));
    const auto lines = problems.lines();
    // Two lines come from the first advert's picture, two from the second advert and one from the
    // entry that is no object. Their places count positions in the document, so dropped items do
    // not shift the numbers.
    ASSERT_EQ(lines.size(), 5u);
    // rfind with position 0 can match only at the start, so this tests for a prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(lines[0].rfind("ads.json: /creatives/0/picture/1/shape: expected a shape (", 0), 0u)
        << lines[0];
    EXPECT_EQ(lines[1].rfind("ads.json: /creatives/0/picture/2/prefab: no prefab \"no/such_prefab\"", 0), 0u)
        << lines[1];
    EXPECT_EQ(lines[2],
              "ads.json: /creatives/1/background: expected a colour \"#rrggbb\" or \"#rrggbbaa\", got "
              "\"red\"");
    EXPECT_EQ(lines[3], "ads.json: /creatives/1/headline: expected a headline (a non-empty string)");
    EXPECT_EQ(lines[4], "ads.json: /creatives/2: expected an advert (an object), got 7");
}

} // namespace
