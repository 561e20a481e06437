#pragma once
// The menu's camera swoop: PlayEffect(i) slides the main camera towards To[i] by `duration`
// world units a frame; once it is within 0.1 of the target it jumps back to From.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {
class Camera;
}

class EffectFadeCamera : public engine::Component {
    ENGINE_COMPONENT(EffectFadeCamera)
public:
    static inline engine::Ref<EffectFadeCamera> Instance;

    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

    engine::Vec3 From{0, 0, -10};                           ///< where the camera returns to
    std::vector<engine::Vec3> To{{0, 0, -10}, {0, 0, -10}}; ///< slide targets
    float duration = 0.5f;                                  ///< distance moved per frame

    /// Slides the camera towards To[index] (restarts a slide already running).
    void PlayEffect(int index);
    bool playing() const { return playEffect; }

private:
    engine::Ref<engine::Camera> camMain;
    bool playEffect = false;
    engine::Vec3 target{};
};
