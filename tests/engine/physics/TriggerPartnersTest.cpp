// Trigger partners by tag: a trigger whose tag has a partner list in the physics settings makes
// contacts (and so trigger events) only with colliders carrying a partner tag, on their own
// object or on their body's; a tag changed afterwards takes effect at the next step.
#include "tests/engine/physics/PhysicsFixture.h"

#include <nlohmann/json.hpp>

using namespace engine;
using nlohmann::json;
using test::ContactProbe;
using test::PhysicsTest;

namespace {
const char* kPartners = R"({"tags": ["Untagged", "ZONE", "FIST", "ROCK"],
                            "triggerPartners": {"ZONE": ["FIST"]}})";
} // namespace

// Who overlaps the zone decides whether it pairs: a fist does, a rock does not (no contact at
// all, not just no event), a collider on a child of a fist's body does, and a trigger without
// a partner list pairs with everything as before.
TEST_F(PhysicsTest, TriggerPartnersPairOnlyWithTheirTags) {
    std::string err;
    ASSERT_TRUE(Physics2D::loadSettings(json::parse(kPartners), err)) << err;
    noGravity();
    auto& zone = staticBox("Zone", {0, 0}, {6, 6}, true);
    zone.setTag("ZONE");
    auto& open = staticBox("Open", {20, 0}, {6, 6}, true); // untagged trigger: no list
    struct Case {
        const char* name;
        const char* tag;
        const char* parentTag; ///< a body on a parent object with this tag ("": the body on itself)
        Vec2 at;
        int zoneEnters;
    };
    const Case cases[] = {
        {"Fist", "FIST", "", {0, 0}, 1},
        {"Rock", "ROCK", "", {2, 0}, 0},
        {"Plain", "Untagged", "", {-2, 0}, 0},
        {"Knuckle", "Untagged", "FIST", {0, 2}, 1}, // a child collider of a fist's body
        {"OpenRock", "ROCK", "", {20, 0}, 0},      // at the open trigger instead
    };
    std::vector<GameObject*> made;
    for (const Case& c : cases) {
        GameObject* go = nullptr;
        if (*c.parentTag) {
            auto& parent = scene().createObject(std::string(c.name) + "Body");
            parent.setTag(c.parentTag);
            parent.transform().setPosition({c.at, 0});
            parent.addComponent<Rigidbody2D>();
            go = &scene().createObject(c.name);
            go->transform().setParent(&parent.transform(), false);
            go->addComponent<BoxCollider2D>().setSize({1, 1});
        } else {
            go = &box(c.name, c.at);
        }
        go->setTag(c.tag);
        probe(*go);
        made.push_back(go);
    }
    probe(zone);
    probe(open);
    frames(2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const bool atOpen = cases[i].at.x > 10;
        EXPECT_EQ(probe(*made[i]).tEnters, atOpen ? 1 : cases[i].zoneEnters);
    }
    EXPECT_EQ(probe(zone).tEnters, 2); // the fist and the knuckle
    EXPECT_EQ(probe(open).tEnters, 1);
    // Only the heard pairs exist in the physics: the fist, the knuckle and the open trigger's rock.
    EXPECT_EQ(world().touchingPairCount(), 3);
}

// A tag that changes after the pair was refused, on the collider's object or on its body's,
// brings the pair in at the next step; a tag changed away ends it (with its exit).
TEST_F(PhysicsTest, TriggerPartnersFollowTagChanges) {
    std::string err;
    ASSERT_TRUE(Physics2D::loadSettings(json::parse(kPartners), err)) << err;
    noGravity();
    auto& zone = staticBox("Zone", {0, 0}, {6, 6}, true);
    zone.setTag("ZONE");
    auto& rock = box("Rock", {0, 0});
    rock.setTag("ROCK");
    auto& body = scene().createObject("Body");
    body.transform().setPosition({1, 1, 0});
    body.addComponent<Rigidbody2D>();
    auto& knuckle = scene().createObject("Knuckle");
    knuckle.transform().setParent(&body.transform(), false);
    knuckle.addComponent<BoxCollider2D>().setSize({1, 1});
    probe(rock);
    probe(knuckle);
    frames(3);
    ASSERT_EQ(probe(rock).tEnters, 0);
    ASSERT_EQ(probe(knuckle).tEnters, 0);

    rock.setTag("FIST");
    body.setTag("FIST");
    frames(2);
    EXPECT_EQ(probe(rock).tEnters, 1);
    EXPECT_EQ(probe(knuckle).tEnters, 1);

    rock.setTag("ROCK");
    frames(2);
    EXPECT_EQ(probe(rock).tExits, 1);
    EXPECT_EQ(probe(knuckle).tExits, 0);
}

// Loading settings without the list pairs the zone with everything again.
TEST_F(PhysicsTest, TriggerPartnersGoWithTheSettings) {
    std::string err;
    ASSERT_TRUE(Physics2D::loadSettings(json::parse(kPartners), err)) << err;
    noGravity();
    auto& zone = staticBox("Zone", {0, 0}, {6, 6}, true);
    zone.setTag("ZONE");
    auto& rock = box("Rock", {0, 0});
    rock.setTag("ROCK");
    probe(rock);
    frames(2);
    ASSERT_EQ(probe(rock).tEnters, 0);
    ASSERT_TRUE(Physics2D::loadSettings(json::parse(R"({"tags": ["Untagged", "ZONE", "ROCK"]})"), err)) << err;
    noGravity();
    frames(2);
    EXPECT_EQ(probe(rock).tEnters, 1);
}

// Every problem of the list names its place, and a refused document changes nothing.
TEST_F(PhysicsTest, TriggerPartnersErrorsNameThePlace) {
    struct Case {
        const char* doc;
        const char* where;
    };
    const Case cases[] = {
        {R"({"tags": ["ZONE"], "triggerPartners": ["ZONE"]})", "/triggerPartners"},
        {R"({"tags": ["ZONE"], "triggerPartners": {"NOPE": ["ZONE"]}})", "/triggerPartners/NOPE"},
        {R"({"tags": ["ZONE"], "triggerPartners": {"ZONE": []}})", "/triggerPartners/ZONE"},
        {R"({"tags": ["ZONE"], "triggerPartners": {"ZONE": "ZONE"}})", "/triggerPartners/ZONE"},
        {R"({"tags": ["ZONE"], "triggerPartners": {"ZONE": ["ZONE", 3]}})", "/triggerPartners/ZONE/1"},
        {R"({"tags": ["ZONE"], "triggerPartners": {"ZONE": ["ZONE", "FIST"]}})", "/triggerPartners/ZONE/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        std::string err;
        EXPECT_FALSE(Physics2D::loadSettings(json::parse(c.doc), err));
        EXPECT_EQ(err.rfind(std::string(c.where) + ":", 0), 0u) << err;
        EXPECT_FALSE(Physics2D::isTagDefined("ZONE")); // nothing applied
    }
    // A tag past the 32nd cannot take part, and says so.
    json many = {{"tags", json::array()}};
    for (int i = 0; i < 40; ++i) many["tags"].push_back("T" + std::to_string(i));
    many["triggerPartners"] = {{"T39", {"T0"}}};
    std::string err;
    EXPECT_FALSE(Physics2D::loadSettings(many, err));
    EXPECT_NE(err.find("32nd"), std::string::npos) << err;
}
