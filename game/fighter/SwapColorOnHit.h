#pragma once
// One per body part of a fighter. Decides what the part is (a part that can be hurt, or a part
// that strikes), which side it is on, how its joint, colliders and colours are set up, and offers
// the part-level operations the rest of the game calls: pushes, damage, the hit flash, the
// contact locks and the death impulse. The contact rules themselves live in
// SwapColorOnHitContact.cpp.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <string>
#include <vector>

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
class FixedJoint2D;
} // namespace engine
class MovementScript;
class SetupScript;
class HealthScript;
class StickWeaponScript;
class PickUpWeapon;

class SwapColorOnHit : public engine::Component {
    ENGINE_COMPONENT(SwapColorOnHit)
public:
    void reflect(engine::Fields& f) override;
    /// The point a striking part pushes from, and the neighbouring parts that tuneByName,
    /// setUpShin and addLegSpacing take by name.
    void childPaths(engine::ChildPaths& out) const override;
    /// Creation step: role, tag, layer, tuning by part name, extra colliders, shin hinges.
    void awake() override;
    /// Start step: resting colour and sorting order; runs once unless offCalls() re-arms it.
    void start() override;

    // Contact rules (SwapColorOnHitContact.cpp).
    void onCollisionEnter(const engine::Collision2D& collision) override;
    void onTriggerEnter(engine::Collider2D& other) override;
    void onTriggerStay(engine::Collider2D& other) override;

    /// Lets the start step run again at once (an endless-mode enemy made from a template).
    void offCalls() { callStart = false; }

    /// Part push: `direction` normalised × ranger × power × ratio for one physics step, dragging the
    /// linked striking part of a limb along; then a 0.1 real-second cool-down.
    void add_force(engine::Vec2 direction, float ratio);
    /// Push at this part's "PointForce" (the linked-part drag); no normalisation, no cool-down.
    void add_forceFix_Leg(engine::Vec2 direction, float ratio);
    /// Part push without cool-down (leg spacing).
    void add_froce_fixStay(engine::Vec2 direction, float ratio);
    /// Full damage call: slow motion, booster factor on enemies, hurt sound, vibration.
    void changeHealth(int value);
    /// Plain damage call.
    void changeHealthNotSlow(int value);
    /// The hit flash: colorHit, then colorHitA, then back to rest.
    void changeColorOnHit();
    /// The 0.25 real-second contact lock (a running lock is not extended).
    void BlockDame_();
    /// The permanent lock of a dead fighter's part.
    void BlockDame_Death();
    /// Death impulse: drops a held weapon and throws the part away from the root.
    void add_froceOnDeath();
    /// Clears the contact locks of a revived fighter's part.
    void revivePlayer();
    /// Destroys the part's object after `time` game seconds.
    void Destroythisgo(float time);
    /// Lunge of a striking part towards `direction` (not normalised), at its "PointForce".
    void addForce_Attack(engine::Vec2 direction);

    engine::Ref<engine::Rigidbody2D> rg2d;
    engine::Ref<MovementScript> movement;
    std::vector<engine::Ref<engine::SpriteRenderer>> spr;
    engine::Color colorHit;
    engine::Color colorHitA;
    engine::Color colorNormal;
    engine::Ref<SetupScript> setup;
    float timedelay = 0;
    std::string nameTag;       ///< hurtable-part tag ("HEAD", "BODY", "ARM", "LEG"); the hit-text name
    std::string nameTagAttack; ///< on a striking part, the tag suffix after the side ("Attack")
    std::string tagHit;        ///< tag of the opponents' striking parts
    bool isHit = false;
    float power = 0;
    bool isPlayer = false;
    bool shield = false;
    bool isHead = false;
    engine::Ref<HealthScript> healthScript;
    bool blockdame = false;
    engine::Ref<engine::GameObject> goTrigger; ///< switched off when the fighter dies
    std::string tagName;                       ///< the fighter's side
    bool isBody = false;
    bool isLeg = false;
    bool isHand = false;
    engine::Ref<SwapColorOnHit> LegLess; ///< striking part dragged along when this limb is pushed
    float ratioAddForceHit = 0.16f;
    float ratioAddForceDame = 0.16f;
    engine::Ref<StickWeaponScript> stickWeapon;
    engine::Ref<PickUpWeapon> pickUp;
    bool death = false;
    std::string tagTriggerCheckAttack;
    engine::Ref<engine::Transform> trans_pointAT; ///< "PointForce" of a striking part
    bool autoAttack = false;
    float ratioAttack = 100;
    bool isColorLocal = false;
    engine::Color ColorLocal;
    int orderLayerNormal = 1;
    bool modeBoxer_Fix = false;
    bool modeBoxer = false;
    bool isVibration = false;
    bool callStart = false;
    bool bolbox = false;
    engine::Ref<engine::FixedJoint2D> fixedJoint2D;
    engine::Ref<engine::GameObject> boxBoxCollider;
    bool fixWeapon = false;
    bool isHeadFirst = false;
    std::string nameboxBoxColl;
    bool delayAddForce = false;
    engine::Ref<SwapColorOnHit> tempSwap;
    bool blockdame_death = false;
    bool attacked = false;
    float ratioPowerAttack = 0.18f;
    bool blockAddforceFixLeg = false;
    /// Frame in which the running contact lock began (contacts of that same frame still push).
    int64_t lockFrame = -1;

private:
    void tuneByName();
    void makeExtraCollider(const char* resource, const char* sibling);
    void ignoreSiblingBoxes(std::initializer_list<const char*> siblings);
    void setUpShin(bool left);
    void addLegSpacing();
    engine::Transform* sibling(const std::string& name) const;
    void setFrequency(float hz);
    void paint(engine::Color c, int order);

    engine::Routine DelayAddForce();
    engine::Routine delayHit();
    engine::Routine delayBlockDame();
    // Routines of the contact rules (SwapColorOnHitContact.cpp).
    engine::Routine delayShield();
    engine::Routine delayAttack();
    engine::Routine delay_blockAddforceFixLeg();
};
