#pragma once
// The old-TV flicker overlay: PlayOldTV() plays its alpha tween from the start (the camera asks
// for it); the tween's end hides the overlay again (OffOldTV, an animation-end handler).
#include "engine/core/Component.h"

namespace engine {
class Tween;
}

class OldTVScript : public engine::Component {
    ENGINE_COMPONENT(OldTVScript)
public:
    void reflect(engine::Fields& f) override;

    engine::Ref<engine::Tween> twAl; ///< alpha tween on the overlay

    void PlayOldTV();
    void OffOldTV();
};
