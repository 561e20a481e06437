#pragma once
// A fighter's health: counts the damage its body parts report, shows it on the damage overlay and
// the health bar, runs the death (the ragdoll comes apart over five frames; enemy bodies are
// cleared away), reports it to the match, and runs the player's revival.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <vector>

namespace engine {
class SpriteRenderer;
class FixedJoint2D;
class HingeJoint2D;
} // namespace engine
class MovementScript;
class AutoCheckOut;
class SwapColorOnHit;
class SetupScript;

class HealthScript : public engine::Component {
    ENGINE_COMPONENT(HealthScript)
public:
    void reflect(engine::Fields& f) override;
    void childPaths(engine::ChildPaths& out) const override;
    void awake() override;
    void start() override;
    void update() override;

    /// Adds damage, updates the overlay and the bar, and dies when the damage reaches the health.
    void changeHealth(int value);
    /// Health left in whole per cent.
    int perHealthLeft() const;
    /// Both overlay sprites take colorDame.
    void changeColorWithPerDame();
    /// Sets the health bar's horizontal scale to `cur` (0..1).
    void CheckBarHp(float cur);
    /// Damage back to 0.
    void resetDame();
    /// Starts the death (once).
    void death();
    /// Starts the revival (after a rewarded video).
    void RevivePlayer();

    int health = 0;
    int dame = 0;
    bool isPlayer = false;
    engine::Ref<MovementScript> movement;
    bool deathed = false;
    engine::Ref<engine::Transform> centerTrans;               ///< "FollowPoint" or "CenterPoint"
    std::vector<engine::Ref<engine::SpriteRenderer>> SPR_S_C; ///< the two damage overlay sprites
    engine::Color32 colorDame;
    bool endlessMode = false;
    engine::Ref<AutoCheckOut> autoCheckOut;
    engine::Ref<engine::Transform> headTrans;
    engine::Ref<engine::GameObject> progessHp; ///< the health bar (optional)
    std::vector<engine::Ref<engine::FixedJoint2D>> fixedJoint2D;
    std::vector<engine::Ref<engine::HingeJoint2D>> hingeJoint2D;
    std::vector<engine::Ref<SwapColorOnHit>> swapColorOnHits;
    bool inRevive = false;
    engine::Vec3 posHead;
    std::vector<float> valueInertia;
    /// While dead: the root's box collides with nothing and its body is held where it died.
    bool rootHeld = false;
    /// Real seconds a revived fighter is held whole at the origin, its parts pulled together
    /// again, before the player steers it (from the player's template).
    float reviveHoldSeconds = 0.5f;

    /// Overlay alpha byte for `dame` damage out of `health`: whole per cent of damage scaled to 0..255.
    static uint8_t overlayAlpha(int dame, int health);

    /// The loss banner, then the match controller's loss 5 real seconds later; started by the
    /// player's death and by a round that ran out of time on it.
    engine::Routine delayGameover();

private:
    void collectParts();
    /// Switches the root's own colliders (the small box that carries the main body) on or off.
    void setRootColliding(bool on);
    /// Sets the root's body still: no speed, no gravity, and (once the joints are off and nothing
    /// pulls at it any more) kinematic, so that no push or gravity switch moves it; or dynamic again.
    void holdRoot(bool kinematic);
    void setDameAlpha();
    float healthLeft() const;
    SetupScript* setupScript() const;
    // The fighter's children it takes by name.
    static constexpr const char* kFollowPoint = "FollowPoint"; ///< the player's tracking point
    static constexpr const char* kCenterPoint = "CenterPoint"; ///< an enemy's tracking point
    static constexpr const char* kHead = "HeadPlayer";

    engine::Routine _delay();
    engine::Routine delay_getEnemy();
    engine::Routine delay_revivePlayer();
};
