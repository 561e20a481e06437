#pragma once
// A weapon that a hand can hold: sticks, blades, batons, axes, gloves, nunchaku segments and the
// firearms. Lies free in the level until a hand takes it; then it is fixed to the hand by its
// fixed joint, turned by kind and hand, and put on its holder's weapon layer. Pushes the weapon,
// the hand and the holder when it strikes, clashes or hits the arena, and keeps the short
// cool-downs that make one swing count once. Released when its holder dies or the hand joint
// breaks under load.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <string>
#include <vector>

namespace engine {
class Rigidbody2D;
class FixedJoint2D;
class SpriteRenderer;
} // namespace engine
class MovementScript;
class PickUpWeapon;
class SwapColorOnHit;

class StickWeaponScript : public engine::Component {
    ENGINE_COMPONENT(StickWeaponScript)
    static inline int s_woken = 0;

public:
    void reflect(engine::Fields& f) override;
    void awake() override;
    void update() override;
    void onDestroy() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;
    void onCollisionStay(const engine::Collision2D& collision) override;

    /// Weapons that woke in a running scene and are not destroyed yet (at least every weapon that
    /// can be picked up now): while there are none, nobody needs to look for one.
    static int wokenCount() { return s_woken; }

    /// Attaches the weapon to a hand: `hand` is the hand's body, `position` its weapon point,
    /// `layerName` the holder's body layer, `stateOfP` whether the holder is on the player's side.
    /// A grip that would put the weapon inside the arena (a hand reaching for a weapon at the
    /// floor or against a wall) turns it round in the hand; when both ways would, the weapon is
    /// not taken now and false is returned (the hand tries again while it still touches it).
    bool SetupStick(engine::Rigidbody2D* hand, engine::Vec3 position, const std::string& layerName,
                    bool stateOfP, MovementScript* movementTemp, PickUpWeapon* pickUpTemp,
                    SwapColorOnHit* swapTemp, bool isLeft);
    /// Releases the weapon: a fly-off push, the joint off, the layers back, free of the hand.
    void resetStick();
    /// Recoil after this weapon struck a body part: pushes the hand, the holder and the weapon.
    void addFoce_(engine::Vec2 direction);
    /// A firearm's kick at the shot (hand push ratio 0.4).
    void addFoce_Pistol(engine::Vec2 direction);
    /// A firearm's counter-push before the shot (hand push ratio 0.2).
    void addFoce_Pistol_01(engine::Vec2 direction);
    /// Swing push along `direction` at the world point `pos`; locks swings for 1 real second.
    void attack_Stick(engine::Vec2 direction, engine::Vec2 pos);
    /// A hit was dealt: no new hit until 0.25 real seconds pass without another hit report.
    void resetBlockDame();
    /// The second nunchaku segment counts as not held.
    void fixNunchakeChil();

    /// False for a weapon whose template lacks what holding needs (it then stays a loose object).
    bool canBeHeld() const { return m_usable; }
    /// True while one of the weapon's solid colliders reaches into a piece of the arena (an
    /// object tagged "platform"): its corners, edge midpoints or centre lie inside one.
    bool insideArena() const;

    engine::Color colorNormal;
    engine::Color colorBlock;
    std::vector<engine::Ref<engine::SpriteRenderer>> sprs;
    bool used = false;
    engine::Ref<engine::FixedJoint2D> fixedJoint2D;
    bool ofPlayer = false;
    engine::Ref<engine::Rigidbody2D> rg2d;
    float power = 0;
    engine::Ref<MovementScript> movement;
    int wp_maskOfPlayer = -1;
    int wp_maskOfEnemy = -1;
    int MaskLimit = -1;
    float frequencyFj = 16;
    float breakForce = 3000;
    std::string layerOfBoss;
    engine::Ref<PickUpWeapon> pickUp;
    engine::Ref<SwapColorOnHit> swapColorOnHit;
    bool blockdame = false;
    bool attacked = false;
    bool isDagger = false;
    bool isBaton = false;
    bool isNunchake = false;
    engine::Ref<StickWeaponScript> stickParent;
    bool isNunchakeChil = false;
    engine::Ref<StickWeaponScript> stickChil;
    engine::Ref<engine::Transform> transAxe;
    int countBlockDame = 0;
    int countBlockDameLate = 0;
    bool contactPlatform = false;
    bool contactWeapon = false;

private:
    void holdLayers(int bodyLayer, int weaponLayer);
    void releaseLayers();
    void clash(const engine::Collision2D& collision);
    void fitJoint(engine::FixedJoint2D& joint) const;

    engine::Routine delay_attack_stick();
    engine::Routine delay_BlockDame();
    engine::Routine delay_resetContactPlatform();
    engine::Routine delay_resetContactWeapon();

    bool m_usable = true;
    /// Layer pairs this weapon switched off while held (released exactly once).
    std::vector<std::pair<int, int>> m_heldPairs;
};
