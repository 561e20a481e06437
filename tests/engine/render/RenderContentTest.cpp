// The render components as content sets them: field names, enum and colour values, sprite assets
// found in the content folder, and clear problems for bad values.
#include "engine/core/ContentDir.h"
#include "engine/assets/Documents.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test a small content folder of its own and makes it the current one. Tests turn JSON
// text into a template object with build() and then look at the components, or at the problems
// reported.
class RenderContent : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before anything can fail: TearDown runs even if the ASSERT below ends SetUp early,
        // and it restores this path.
        previous = contentDir();
        // One folder per test and process: ctest starts these tests side by side, each in a
        // process of its own, where the fixture's address and the time-based seed can repeat.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("ragfight-render-content-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::create_directories(dir / "sprites" / "ui");
        // a 4 × 2 image, half red half blue
        std::vector<uint8_t> px;
        // Pixels go in row by row as four RGBA bytes each, 2 × 4 × 4 = 32 bytes in all.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                px.insert(px.end(), {uint8_t(x < 2 ? 255 : 0), 0, uint8_t(x < 2 ? 0 : 255), 255});
        ASSERT_TRUE(writePng((dir / "sprites" / "ui" / "coin.png").string(), px, 4, 2));
        // The file exists but cannot be decoded, which is a different failure from a missing
        // sprite.
        std::ofstream(dir / "sprites" / "broken.png") << "not a png";
        setContentDir(dir);
    }
    void TearDown() override {
        setContentDir(previous);
        // The library is shared by the whole process, so sprites loaded from this folder must not
        // stay behind for the next test.
        SpriteLibrary::instance().resetToBuiltins();
        fs::remove_all(dir);
    }
    // Builds into the template scene, not the engine's active one, so the components do not start
    // running. Returns null when the document has a bad value, with the reason in problems; text
    // that is not valid JSON throws from parse() instead.
    GameObject* build(const char* text, ContentProblems& problems) {
        return buildPrefabDocument(nlohmann::json::parse(text), "test.json", scene, problems);
    }

    Engine engine;
    Scene scene{"templates", -1};
    fs::path dir, previous;
};

TEST_F(RenderContent, FieldsByTheirNames) {
    ContentProblems problems;
    GameObject* go = build(R"({"name": "Part", "components": {
        "SpriteRenderer": {"shape": "capsule", "size": [0.3, 1.2], "color": "#ff800080", "sortingOrder": -2,
                           "flipX": true, "cornerRadius": 0.1},
        "ParticleSystem": {"burstCount": 30, "startLifetime": 0.4, "startColor": "#ffff00", "endSize": 0.5,
                           "spreadAngle": 90, "gravity": 9.8, "looping": false, "playOnAwake": true},
        "Camera": {"orthographicSize": 14, "backgroundColor": "#102030"}}})",
                           problems);
    // The message is evaluated only when the assertion fails, so lines()[0] is not touched when
    // there are no problems.
    ASSERT_NE(go, nullptr) << problems.lines()[0];
    auto* r = go->getComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->shape, SpriteShape::Capsule);
    EXPECT_EQ(r->size, (Vec2{0.3f, 1.2f}));
    // Eight hex digits are red, green, blue and alpha: in #ff800080 both green and alpha are 0x80,
    // which is 128 of 255.
    EXPECT_NEAR(r->color.g, 128 / 255.f, 1e-4);
    EXPECT_NEAR(r->color.a, 128 / 255.f, 1e-4);
    EXPECT_EQ(r->sortingOrder, -2);
    EXPECT_TRUE(r->flipX);
    auto* ps = go->getComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->burstCount, 30);
    EXPECT_FLOAT_EQ(ps->gravity, 9.8f);
    EXPECT_EQ(ps->particleCount(), 0); // a template does not play
    auto* cam = go->getComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 14);
    // The live copy plays on awake.
    GameObject& live = instantiate(*go);
    // No frame has run since instantiate(), so the whole burst of 30 is emitted during activation
    // itself.
    EXPECT_EQ(live.getComponent<ParticleSystem>()->particleCount(), 30);
    // The template has a camera too, but only the live copy's camera may become the main one.
    EXPECT_EQ(Camera::main(), live.getComponent<Camera>());
}

TEST_F(RenderContent, SpritesComeFromTheContentFolder) {
    ContentProblems problems;
    GameObject* go =
        build(R"({"name": "Coin", "components": {"SpriteRenderer": {"sprite": "ui/coin"}}})", problems);
    ASSERT_NE(go, nullptr) << problems.lines()[0];
    const auto* r = go->getComponent<SpriteRenderer>();
    ASSERT_TRUE(r->sprite);
    // A sprite's name is its path below the sprites folder without the extension, so ui/coin
    // stands for sprites/ui/coin.png.
    EXPECT_EQ(r->sprite->name, "ui/coin");
    EXPECT_EQ(r->sprite->texture->width(), 4);
    EXPECT_EQ(r->spriteSize(), (Vec2{0.04f, 0.02f})); // 100 pixels per unit
    // built-in shapes by name as well
    GameObject* disc =
        build(R"({"name": "Disc", "components": {"SpriteRenderer": {"sprite": "shape/circle"}}})", problems);
    ASSERT_NE(disc, nullptr);
    EXPECT_TRUE(disc->getComponent<SpriteRenderer>()->sprite->isShape);
}

TEST_F(RenderContent, BadValuesAreReportedWithTheirPlace) {
    // Each case pairs a document with the place and value its problem line must mention. The path
    // with ../ leads to a file that does exist, so it has to be refused for its form. The last
    // case uses a field name the camera does not have.
    struct Case {
        const char* doc;
        const char* where;
        const char* what;
    } cases[] = {
        {R"({"name": "A", "components": {"SpriteRenderer": {"sprite": "ui/missing"}}})",
         "/components/SpriteRenderer/sprite", "ui/missing"},
        {R"({"name": "A", "components": {"SpriteRenderer": {"sprite": "broken"}}})",
         "/components/SpriteRenderer/sprite", "broken"},
        {R"({"name": "A", "components": {"SpriteRenderer": {"sprite": "../sprites/ui/coin"}}})",
         "/components/SpriteRenderer/sprite", "../sprites/ui/coin"},
        {R"({"name": "A", "components": {"SpriteRenderer": {"shape": "triangle"}}})",
         "/components/SpriteRenderer/shape", "triangle"},
        {R"({"name": "A", "components": {"ParticleSystem": {"burstCount": "many"}}})",
         "/components/ParticleSystem/burstCount", ""},
        {R"({"name": "A", "components": {"Camera": {"orthoSize": 5}}})", "/components/Camera/orthoSize", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        // A fresh list for each case, so the first line belongs to this document and not to an
        // earlier one.
        ContentProblems problems;
        // One bad value rejects the whole document; no partly configured object comes back.
        EXPECT_EQ(build(c.doc, problems), nullptr);
        ASSERT_FALSE(problems.empty());
        const std::string line = problems.lines()[0];
        EXPECT_NE(line.find("test.json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.where), std::string::npos) << line;
        EXPECT_NE(line.find(c.what), std::string::npos) << line;
    }
}

TEST_F(RenderContent, ChangingTheContentFolderForgetsItsSprites) {
    // Loads the sprite once so that the library holds it; without this the lookup after the switch
    // would fail simply because the new folder is empty.
    ASSERT_TRUE(SpriteLibrary::instance().findOrLoad("ui/coin"));
    // Lies inside the fixture's folder, so TearDown removes it along with the rest.
    const fs::path other = dir / "other";
    fs::create_directories(other);
    setContentDir(other);
    EXPECT_EQ(SpriteLibrary::instance().findOrLoad("ui/coin"), nullptr);
    // Built-in shapes do not come from the folder and must survive the switch.
    EXPECT_TRUE(SpriteLibrary::instance().findOrLoad("shape/box"));
}

} // namespace
} // namespace engine
