// A fighter prefab assembled by its parts' creation and start steps: roles, tags, layers, joint
// tuning, extra colliders, knee hinges, colours and sorting orders.
#include "FighterFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighter/SetupScript.h"
#include "game/movement/FixLegContact.h"
#include "game/movement/MovementScript.h"

using namespace engine;
using fighters::FighterTest;

namespace {

// Spawns fighters and compares what their creation and start steps left on the parts with expected
// values. The kRows table drives the loops over the parts, which the fixture finds by name under
// the fighter's root. Spawning already runs the creation step, so a test calls eng->frame() first
// when it reads what the start step sets, and mode flags have to be set before the spawn. The last
// test builds its fighter by hand to reach a tag that the prefabs do not use.
struct Assembly : FighterTest {};

// One part and what the player's fighter should give it. The enemy test reads the tag column only
// to tell striking parts from the rest.
struct PartRow {
    const char* name;
    const char* tag;     ///< the object's tag after creation
    const char* hitName; ///< nameTag after creation (the part name in hit texts)
    // Zero means that no frequency is checked. The damping check still runs if the part has a
    // joint.
    float frequency;     ///< of the part's fixed joint
    // Null means that the part must have no extra collider, and extraIgnores is then not read.
    const char* extraCollider;
    const char* extraIgnores;
};

// The names go to the lookup exactly as written, so the space at the end of "1Quad_Nect " and the
// missing space in "2Quad_Hand_Right(1)" belong to them. The first twelve rows are parts that can
// be hurt, the last four are the striking ones.
const PartRow kRows[] = {
    {"HeadPlayer", "HEAD", "HEAD", 0, nullptr, nullptr},
    {"1Quad_Nect ", "BODY", "BODY", 18, nullptr, nullptr},
    {"2Quad_NECT (2)_1_top", "BODY", "BODY", 9, "BoxCollider_Body", "1Quad_Nect (1)_2_bot"},
    {"1Quad_Nect (1)_2_bot", "BODY", "BODY", 9, nullptr, nullptr},
    {"2Quad_Hand_Left", "ARM", "ARM", 4, "BoxCollider_HandLeft", "2Quad_Hand_Left (1)"},
    {"2Quad_Hand_Right", "ARM", "ARM", 4, "BoxCollider_HandRight", "2Quad_Hand_Right(1)"},
    {"2Quad_Hand_Left (1)", "ARM", "HAND", 9, nullptr, nullptr},
    {"2Quad_Hand_Right(1)", "ARM", "HAND", 9, nullptr, nullptr},
    {"3Quad_Leg_Left", "LEG", "LEG", 8, "BoxCollider", "3Quad_Leg_Left (1)"},
    {"3Quad_Leg_Right", "LEG", "LEG", 8, "BoxCollider", "3Quad_Leg_Right (1)"},
    {"3Quad_Leg_Left (1)", "LEG", "LEG", 6, nullptr, nullptr},
    {"3Quad_Leg_Right (1)", "LEG", "LEG", 6, nullptr, nullptr},
    {"Fist_Left", "PlayerAttack", "", 0, nullptr, nullptr},
    {"Fist_Right", "PlayerAttack", "", 0, nullptr, nullptr},
    {"Foot_Left", "PlayerAttack", "", 0, nullptr, nullptr},
    {"Foot_Right", "PlayerAttack", "", 0, nullptr, nullptr},
};

// Gives the box on the object itself. An extra collider sits on a child object, so for a part this
// is still the part's own box.
BoxCollider2D* boxOf(GameObject& go) {
    return go.getComponent<BoxCollider2D>();
}

TEST_F(Assembly, PlayerPartsTakeTheirRolesTagsLayersAndJointTuning) {
    GameObject& f = spawn("fighters/player");
    eng->frame();
    const int layer = Physics2D::nameToLayer("Player1");
    // An unknown layer name gives a negative number. Stopping here keeps the comparisons below
    // from being made against an invalid layer.
    ASSERT_GE(layer, 0);
    // The parts take their power from the fighter's root, so the expected value is read there
    // instead of being written into the table.
    const float power = f.getComponent<MovementScript>()->power;

    for (const PartRow& row : kRows) {
        SCOPED_TRACE(row.name);
        GameObject& go = part(f, row.name);
        SwapColorOnHit& s = *go.getComponent<SwapColorOnHit>();
        EXPECT_EQ(go.tag(), row.tag);
        // The two names differ on the forearms: the object is tagged "ARM", but hit texts call it
        // "HAND".
        EXPECT_EQ(s.nameTag, row.hitName);
        EXPECT_EQ(go.layer(), layer);
        EXPECT_TRUE(s.isPlayer);
        EXPECT_EQ(s.tagName, "Player");
        EXPECT_EQ(s.tagTriggerCheckAttack, "SLOWTRIGGER");
        EXPECT_FLOAT_EQ(s.power, power);
        EXPECT_FLOAT_EQ(s.ratioPowerAttack, 0.26f);
        ASSERT_TRUE(s.rg2d);
        EXPECT_NEAR(s.rg2d->inertia(), 0.31f, 1e-4f);
        // A striking part deals blows and is not hurt by them, so isHit is false. The other parts
        // are hurt by whatever carries the opposing side's attack tag.
        if (std::string(row.tag) == "PlayerAttack") {
            EXPECT_FALSE(s.isHit);
            ASSERT_TRUE(s.trans_pointAT) << "a striking part pushes at its PointForce";
            EXPECT_EQ(s.trans_pointAT->gameObject().name(), "PointForce");
        } else {
            EXPECT_TRUE(s.isHit);
            EXPECT_EQ(s.tagHit, "EnemyAttack");
        }
        if (row.frequency > 0) {
            ASSERT_TRUE(s.fixedJoint2D);
            EXPECT_FLOAT_EQ(s.fixedJoint2D->frequency(), row.frequency);
        }
        if (s.fixedJoint2D) {
            EXPECT_FLOAT_EQ(s.fixedJoint2D->dampingRatio(), 1.f);
        }
        // Both halves of the test are needed. "2Quad_Hand_Left (1)" also ends in " (1)" but is a
        // forearm, and "3Quad_Leg_Left" has the right start but is a thigh.
        const bool shin =
            std::string(row.name).ends_with(" (1)") && std::string(row.name).starts_with("3Quad");
        EXPECT_FLOAT_EQ(s.ratioAddForceHit, shin ? 0.2f : 0.6f);
        EXPECT_FLOAT_EQ(s.ratioAddForceDame, shin ? 4.f : 7.f);

        if (row.extraCollider) {
            ASSERT_TRUE(s.boxBoxCollider);
            // The extra box lives on a child with no offset, so it follows the part exactly.
            EXPECT_EQ(s.boxBoxCollider->transform().parent(), &go.transform());
            EXPECT_EQ(s.boxBoxCollider->transform().localPosition(), (Vec3{0, 0, 0}));
            EXPECT_EQ(s.boxBoxCollider->layer(), layer);
            EXPECT_EQ(s.nameboxBoxColl, row.extraIgnores);
            BoxCollider2D* extra = boxOf(*s.boxBoxCollider);
            ASSERT_NE(extra, nullptr);
            EXPECT_EQ(extra->attachedRigidbody(), s.rg2d.get())
                << "the extra collider belongs to the part's body";
            // The extra box must ignore the next part along the limb, for example the left upper
            // arm's box and the left forearm. Otherwise the overlapping boxes would push against
            // the joint that holds the parts together.
            EXPECT_TRUE(Physics2D::getIgnoreCollision(*extra, *boxOf(part(f, row.extraIgnores))));
        } else {
            EXPECT_FALSE(s.boxBoxCollider);
        }
    }

    // Sides and arms: the forearms are limbs (they drag their fists) and keep isHand from "ARM".
    SwapColorOnHit& foreArm = swap(f, "2Quad_Hand_Left (1)");
    EXPECT_TRUE(foreArm.isLeg);
    EXPECT_TRUE(foreArm.isHand);
    EXPECT_EQ(foreArm.LegLess.get(), &swap(f, "Fist_Left"));
    EXPECT_TRUE(swap(f, "HeadPlayer").isHead);
    EXPECT_TRUE(swap(f, "1Quad_Nect (1)_2_bot").isBody);

    // Thighs ignore the lower torso and their own shin.
    for (const char* side : {"Left", "Right"}) {
        SCOPED_TRACE(side);
        GameObject& thigh = part(f, std::string("3Quad_Leg_") + side);
        // The table loop looked at the extra box on the thigh. These two checks are about the
        // thigh's own box, which needs its own ignored pairs.
        EXPECT_TRUE(Physics2D::getIgnoreCollision(*boxOf(thigh), *boxOf(part(f, "1Quad_Nect (1)_2_bot"))));
        EXPECT_TRUE(Physics2D::getIgnoreCollision(
            *boxOf(thigh), *boxOf(part(f, std::string("3Quad_Leg_") + side + " (1)"))));
    }
}

TEST_F(Assembly, ShinsGetKneeHingesToTheirThighs) {
    GameObject& f = spawn("fighters/player");
    struct Case {
        const char *shin, *thigh;
        // The knees mirror each other: negating and swapping the left limits, -10 and 43, gives
        // the right ones, -43 and 10.
        float lo, hi;
    } cases[] = {{"3Quad_Leg_Left (1)", "3Quad_Leg_Left", -10, 43},
                 {"3Quad_Leg_Right (1)", "3Quad_Leg_Right", -43, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shin);
        GameObject& shin = part(f, c.shin);
        // No frame has run yet, so the hinge must be complete after the creation step alone.
        auto hinges = shin.getComponents<HingeJoint2D>();
        ASSERT_EQ(hinges.size(), 1u) << "the template's hinge is reconfigured, not doubled";
        HingeJoint2D& h = *hinges[0];
        EXPECT_FLOAT_EQ(h.limits().min, c.lo);
        EXPECT_FLOAT_EQ(h.limits().max, c.hi);
        EXPECT_TRUE(h.useLimits());
        EXPECT_FALSE(h.enableCollision());
        // The anchor on the thigh's side is worked out by the engine, so only the shin's own
        // anchor is compared with a number.
        EXPECT_TRUE(h.autoConfigureConnectedAnchor());
        EXPECT_NEAR(h.anchor().y, 0.9678017f, 1e-6f);
        EXPECT_EQ(h.connectedBody(), part(f, c.thigh).getComponent<Rigidbody2D>());
    }
}

// One helper serves both legs, with the left as main and the right as dual. No GUIManager exists
// in this test, so boxer mode counts as off.
TEST_F(Assembly, ALegSpacingHelperGoesOnTheLeftThighOutsideBoxerMode) {
    GameObject& f = spawn("fighters/player");
    auto* legs = part(f, "3Quad_Leg_Left").getComponent<FixLegContact>();
    ASSERT_NE(legs, nullptr);
    EXPECT_EQ(legs->swapMain.get(), &swap(f, "3Quad_Leg_Left"));
    EXPECT_EQ(legs->swapDual.get(), &swap(f, "3Quad_Leg_Right"));
    EXPECT_EQ(legs->pointMain.get(), part(f, "3Quad_Leg_Left").transform().find("PointForce"));
    EXPECT_EQ(legs->pointDual.get(), part(f, "3Quad_Leg_Right").transform().find("PointForce"));
    EXPECT_TRUE(legs->checking);
    // A second helper on the right thigh would handle the same pair twice.
    EXPECT_EQ(part(f, "3Quad_Leg_Right").getComponent<FixLegContact>(), nullptr);
}

TEST_F(Assembly, BoxerModeHalvesPowerAndSetsTheDamageRatioExceptOnShins) {
    GUIManager& gui = manager<GUIManager>();
    // Set before the spawn, because the creation step already depends on the mode.
    gui.modeBoxer = true;
    GameObject& f = spawn("fighters/player");
    eng->frame();
    const float editorPower = 360; // the player prefab's MovementScript.power
    // The root ends at 360 + 200 = 560, while the parts below get 360 * 0.5 = 180. The parts must
    // therefore halve the prefab's value; halving the raised one would give 280.
    EXPECT_FLOAT_EQ(f.getComponent<MovementScript>()->power, editorPower + 200);
    for (const PartRow& row : kRows) {
        SCOPED_TRACE(row.name);
        SwapColorOnHit& s = swap(f, row.name);
        EXPECT_TRUE(s.bolbox);
        EXPECT_TRUE(s.modeBoxer);
        EXPECT_FLOAT_EQ(s.power, editorPower * 0.5f);
        EXPECT_FLOAT_EQ(s.ratioPowerAttack, 0.3f);
        const bool shin =
            std::string(row.name) == "3Quad_Leg_Left (1)" || std::string(row.name) == "3Quad_Leg_Right (1)";
        // Shins keep the 4 they have outside boxer mode, and the other parts drop from 7 to 6.
        EXPECT_FLOAT_EQ(s.ratioAddForceDame, shin ? 4.f : 6.f);
    }
    EXPECT_EQ(part(f, "3Quad_Leg_Left").getComponent<FixLegContact>(), nullptr);
}

TEST_F(Assembly, EnemiesStrikeAsEnemyAttackAndAreHurtByPlayerAttack) {
    for (const char* kind : {"fighters/enemy_basic", "fighters/enemy_heavy"}) {
        SCOPED_TRACE(kind);
        GameObject& f = spawn(kind);
        EXPECT_EQ(f.tag(), "Enemy");
        EXPECT_NE(f.transform().find("CenterPoint"), nullptr);
        // The layer name comes from the prefab's own setup, so the same checks fit both kinds of
        // enemy.
        const int layer = Physics2D::nameToLayer(f.getComponent<SetupScript>()->fix_nameOfLayer);
        EXPECT_GE(layer, 0);
        for (const PartRow& row : kRows) {
            SwapColorOnHit& s = swap(f, row.name);
            EXPECT_FALSE(s.isPlayer);
            EXPECT_EQ(s.gameObject().layer(), layer) << row.name;
            EXPECT_EQ(s.tagTriggerCheckAttack, "SLOW_PLAYER");
            // "PlayerAttack" in the table marks a striking part here. On an enemy the same part
            // must carry "EnemyAttack".
            if (std::string(row.tag) == "PlayerAttack") {
                EXPECT_EQ(s.gameObject().tag(), "EnemyAttack") << row.name;
            } else {
                EXPECT_EQ(s.tagHit, "PlayerAttack") << row.name;
            }
        }
    }
}

TEST_F(Assembly, RestingColoursAndSortingOrdersSpareBlockColourSprites) {
    GameObject& f = spawn("fighters/player");
    eng->frame();
    const Color normal = f.getComponent<SetupScript>()->colorNormal;
    for (const PartRow& row : kRows) {
        SCOPED_TRACE(row.name);
        SwapColorOnHit& s = swap(f, row.name);
        EXPECT_TRUE(s.callStart);
        // The head is drawn one order above the rest of the body.
        EXPECT_EQ(s.orderLayerNormal, s.isHead ? 1 : 0);
        auto* own = s.gameObject().getComponent<SpriteRenderer>();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->color, normal);
        EXPECT_EQ(own->sortingOrder, s.orderLayerNormal);
    }
    // The eye is a child of the head, so the head's repainting could reach it. Its colour and
    // order must come through the start step unchanged.
    auto* eye = f.transform().find("HeadPlayer/Eye")->gameObject().getComponent<SpriteRenderer>();
    EXPECT_EQ(eye->color, Color::white()) << "BLOCKCOLOR sprites keep their template colour";
    EXPECT_EQ(eye->sortingOrder, 4);
}

TEST_F(Assembly, OffCallsRunsTheStartStepAgainWithoutASecondExtraCollider) {
    GameObject& f = spawn("fighters/player");
    eng->frame();
    SwapColorOnHit& head = swap(f, "HeadPlayer");
    SwapColorOnHit& chest = swap(f, "2Quad_NECT (2)_1_top");
    // The chest is one of the parts with an extra collider child, so a second one would show up in
    // this count.
    const int childrenBefore = chest.transform().childCount();
    const Color fresh{0.2f, 0.8f, 0.3f, 1};
    f.getComponent<SetupScript>()->colorNormal = fresh;

    // The start step has already run and left callStart set, so this call must leave the old
    // colour in place.
    head.start();
    EXPECT_NE(head.colorNormal, fresh) << "without offCalls the start step does not run again";
    for (const PartRow& row : kRows) {
        // Clears the latch, so that the next start() picks up the new colour from the setup.
        swap(f, row.name).offCalls();
        swap(f, row.name).start();
    }
    EXPECT_EQ(head.colorNormal, fresh);
    EXPECT_EQ(head.orderLayerNormal, 1) << "recomputed, not added to";
    EXPECT_EQ(head.gameObject().getComponent<SpriteRenderer>()->color, fresh);
    EXPECT_EQ(chest.transform().childCount(), childrenBefore);

    // A head with its own resting colour sits one order higher still.
    head.isColorLocal = true;
    head.ColorLocal = {0.9f, 0.8f, 0.1f, 1};
    head.offCalls();
    head.start();
    // One for being the head and one for the local colour, counted from 0 again: 0 + 1 + 1 = 2.
    EXPECT_EQ(head.orderLayerNormal, 2);
    EXPECT_EQ(head.gameObject().getComponent<SpriteRenderer>()->color, head.ColorLocal);
    EXPECT_EQ(head.gameObject().getComponent<SpriteRenderer>()->sortingOrder, 2);
}

// A fighter made in code whose side gives a striking tag the engine does not know.
TEST_F(Assembly, AnUnknownStrikingTagKeepsTheTemplateTagAndLogsThePart) {
    // Has to exist before the root is activated, since the message is logged during activation.
    log::LogCapture logs;
    GameObject& root = eng->activeScene().createObject("Odd");
    // An inactive root holds back the creation steps until the fields below are filled in.
    // setActive(true) then runs them.
    root.setActive(false);
    SetupScript& setup = root.addComponent<SetupScript>();
    setup.nameLayer_body = "Neutral";
    setup.fix_nameOfLayer = "Default";
    root.addComponent<MovementScript>().power = 50;
    GameObject& fist = eng->activeScene().createObject("Odd fist", &root.transform());
    fist.addComponent<Rigidbody2D>();
    SwapColorOnHit& s = fist.addComponent<SwapColorOnHit>();
    s.nameTagAttack = "Attack";
    root.setActive(true);
    // The tag that the object had before the failed change stays.
    EXPECT_EQ(fist.tag(), "Untagged");
    EXPECT_FALSE(s.isHit);
    EXPECT_TRUE(logs.contains("Odd fist"));
    // The bad tag does not cut the setup short: the part still takes the root's power.
    EXPECT_FLOAT_EQ(s.power, 50.f);
}

} // namespace
