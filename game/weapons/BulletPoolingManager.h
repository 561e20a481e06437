#pragma once
// The scene's bullets: numberBullet copies of the bullet template made before the first frame,
// reused for every shot. A shot takes the first bullet that is not in flight; with every bullet
// in flight the shot launches none. Also plays the shot sound.
#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
}
class BulletPistol;

class BulletPoolingManager : public engine::Component {
    ENGINE_COMPONENT(BulletPoolingManager)
public:
    static inline engine::Ref<BulletPoolingManager> Instance;

    void reflect(engine::Fields& f) override;
    void start() override;

    /// Plays the shot sound once (shots overlap).
    void playSound();
    /// Launches a free pooled bullet from `pos` along `direction`. `ofPlayer` picks the bullet
    /// layer of the shooter's side, so a bullet never hurts its own side; `gun` is the kind of
    /// the firearm, counted with the blows its bullets deal.
    void _ChooseBullet(engine::Vec3 pos, engine::Vec3 direction, bool ofPlayer = false,
                       const std::string& gun = "PISTOL");

    engine::Prefab prefBullet;
    std::vector<engine::Ref<engine::GameObject>> go;
    std::vector<engine::Ref<BulletPistol>> bulletPistol;
    int numberBullet = 0;
    /// The most bullets one pool makes.
    static constexpr int kMaxBullets = 256;
    engine::Ref<engine::AudioSource> ad;

private:
    int m_layerPlayer = -1;
    int m_layerEnemy = -1;
};
