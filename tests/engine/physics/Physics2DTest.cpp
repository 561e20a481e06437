/*
 * Checks the physics settings from three sides: the built-in defaults, a valid JSON document that
 * replaces them, and bad documents that must be refused whole. The settings are static, so they
 * are shared by the whole process; the fixture resets them around each test, which lets a test
 * load its own without disturbing the next. A load returns false and fills `err` on failure, and
 * one test also steps the world to see that loaded values reach the simulation.
 */
#include "PhysicsFixture.h"

#include <nlohmann/json.hpp>

using namespace engine;
using nlohmann::json;
using test::PhysicsTest;

TEST_F(PhysicsTest, SettingsDefaults) {
    EXPECT_EQ(Physics2D::nameToLayer("Default"), 0);
    EXPECT_EQ(Physics2D::layerToName(5), "UI");
    EXPECT_EQ(Physics2D::nameToLayer("Nope"), -1);
    EXPECT_EQ(Physics2D::layerToName(40), "");
    EXPECT_EQ(Physics2D::gravity(), (Vec2{0, -9.81f}));
    EXPECT_EQ(Physics2D::velocityIterations(), 8);
    EXPECT_EQ(Physics2D::positionIterations(), 3);
    EXPECT_FALSE(Physics2D::getIgnoreLayerCollision(3, 17));
    EXPECT_TRUE(Physics2D::isTagDefined("Untagged"));
}

TEST_F(PhysicsTest, SettingsLoadLayersMatrixTagsGravity) {
    const json doc = json::parse(R"({
        "layers": ["Default", "Player1", "Enemy1", "", "WeaponPlayer"],
        "ignore": [["Player1", "Player1"], ["Enemy1", "WeaponPlayer"]],
        "tags": ["Untagged", "HEAD", "PlayerAttack"],
        "gravity": [0, -20], "velocityIterations": 10, "positionIterations": 4})");
    std::string err;
    ASSERT_TRUE(Physics2D::loadSettings(doc, err)) << err;
    EXPECT_EQ(Physics2D::nameToLayer("WeaponPlayer"), 4);
    EXPECT_EQ(Physics2D::nameToLayer(""), -1);
    EXPECT_EQ(Physics2D::layerToName(3), "");
    EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(1, 1));
    // The document lists this pair as layers 2 and 4; asking in the other order shows that an
    // ignored pair is symmetric.
    EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(4, 2));
    EXPECT_FALSE(Physics2D::getIgnoreLayerCollision(1, 2));
    // A set bit means the layers collide. Player1 ignores only itself, so among the five named
    // layers bit 1 alone is clear: 11101 in binary, 0x1D.
    EXPECT_EQ(Physics2D::getLayerCollisionMask(1) & 0x1Fu, 0x1Du);
    EXPECT_TRUE(Physics2D::isTagDefined("HEAD"));
    EXPECT_FALSE(Physics2D::isTagDefined("LEG"));
    EXPECT_EQ(Physics2D::gravity(), (Vec2{0, -20}));
    EXPECT_EQ(Physics2D::velocityIterations(), 10);
    // The loaded gravity drives the world.
    auto& ball = box("Ball", {0, 0});
    // 50 steps of 0.02 s make one second: about 10 units of fall at 20 units/s², but only about 5
    // at the default 9.81, so the -9 bound tells them apart.
    frames(50);
    EXPECT_LT(ball.transform().position().y, -9.f);
}

// Every problem names its JSON pointer, and a refused document changes nothing.
TEST_F(PhysicsTest, SettingsErrorsNameThePlace) {
    struct Case {
        const char* doc;
        const char* where;
    };
    const Case cases[] = {
        {R"([1, 2])", "(document)"},
        {R"({"layer": []})", "/layer"},
        {R"({"layers": "Default"})", "/layers"},
        {R"({"layers": ["Default", 3]})", "/layers/1"},
        {R"({"layers": ["Default", "A", "A"]})", "/layers/2"},
        {R"({"layers": ["Default","a1","a2","a3","a4","a5","a6","a7","a8","a9","b0","b1","b2","b3","b4","b5",
            "b6","b7","b8","b9","c0","c1","c2","c3","c4","c5","c6","c7","c8","c9","d0","d1","d2"]})",
         "/layers"},
        {R"({"layers": ["Default", "A"], "ignore": [["A", "B"]]})", "/ignore/0/1"},
        {R"({"ignore": [["Default"]]})", "/ignore/0"},
        {R"({"tags": ["Untagged", ""]})", "/tags/1"},
        {R"({"gravity": [0]})", "/gravity"},
        {R"({"gravity": [0, "down"]})", "/gravity"},
        {R"({"velocityIterations": 0})", "/velocityIterations"},
        {R"({"positionIterations": 2.5})", "/positionIterations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        std::string err;
        EXPECT_FALSE(Physics2D::loadSettings(json::parse(c.doc), err));
        // rfind with position 0 is a starts-with test. The added colon keeps "/layers" from also
        // accepting an error reported at "/layers/1".
        EXPECT_EQ(err.rfind(std::string(c.where) + ":", 0), 0u) << err;
        EXPECT_EQ(Physics2D::nameToLayer("Default"), 0);
        // The 33-name document would put "a5" in this slot if names were stored before the count
        // was checked.
        EXPECT_EQ(Physics2D::layerToName(5), "UI"); // defaults untouched
        EXPECT_EQ(Physics2D::gravity(), (Vec2{0, -9.81f}));
    }
    std::string err;
    EXPECT_FALSE(Physics2D::loadSettingsFile("/nonexistent/physics.json", err));
    EXPECT_NE(err.find("/nonexistent/physics.json"), std::string::npos);
}

// The game's own settings file loads.
TEST_F(PhysicsTest, ContentSettingsFileLoads) {
    std::string err;
    ASSERT_TRUE(Physics2D::loadSettingsFile(std::string(RAGFIGHT_SOURCE_DIR) + "/content/physics.json", err))
        << err;
    EXPECT_GE(Physics2D::nameToLayer("Player1"), 1);
    EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(Physics2D::nameToLayer("Player1"),
                                                   Physics2D::nameToLayer("Player1")));
}
