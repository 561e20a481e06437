#pragma once
// A firearm: a held weapon that fires by itself. While a hand holds it, a shot sequence starts
// every timeShoot held game seconds: a counter-push of the gun, then the kick with the muzzle
// flash, the shot sound and a bullet from the scene's pool. The burst gun (MAC10) fires three
// bullets 0.1 s apart.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
class SpriteRenderer;
}
class StickWeaponScript;

class PistolWeaponScript : public engine::Component {
    ENGINE_COMPONENT(PistolWeaponScript)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

    /// Starts one shot sequence at once.
    void _Shoot();

    bool MAC10 = false;
    engine::Ref<StickWeaponScript> Stick;
    engine::Ref<engine::SpriteRenderer> sprMuzz;
    /// Colour of the lit muzzle flash (the weapon's own colouring repaints every sprite it has).
    engine::Color colorMuzz{1, 0.85f, 0.3f, 1};
    float timer = 0;
    float timeShoot = 1;
    engine::Ref<engine::Transform> posStart;
    engine::Ref<engine::Transform> posEnd;
    engine::Ref<engine::Transform> posDirectionAdForce;

private:
    void showMuzzle(bool on);
    void launch();
    engine::Routine delay_muzzShoot();
    engine::Routine delay_mac10();
};
