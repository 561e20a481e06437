#pragma once
// The game speed slider: shows and stores the chosen speed with one decimal ("GAMESPEED"),
// which the next level reads as the fighters' steering speed.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Slider;
class Text;
} // namespace engine

class SpeedgameScript : public engine::Component {
    ENGINE_COMPONENT(SpeedgameScript)
public:
    void reflect(engine::Fields& f) override;
    void start() override;

    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> txtInfo;

    /// Bound to the slider's value change.
    void onChangeValue();

    /// `v` rounded to one decimal, a half going to the even digit (1.25 -> 1.2, 1.35 -> 1.4).
    static float roundSpeed(float v);
    /// The number as the label shows it ("1.2", "1").
    static std::string speedText(float v);
};
