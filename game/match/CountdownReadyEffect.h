#pragma once
// The big animated text of a fight: the countdown digits before the match and the result banner
// after it. Each new text restarts its animation from the beginning.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Text;
class Animation;
} // namespace engine

class CountdownReadyEffect : public engine::Component {
    ENGINE_COMPONENT(CountdownReadyEffect)
public:
    void reflect(engine::Fields& f) override;
    void start() override;

    engine::Ref<engine::Text> txtNumber; ///< the label showing the text
    engine::Ref<engine::Animation> anim; ///< the label's pop animation

    /// Shows `text` on `txtNumber`, activates its object and plays the animation from its start.
    void setText(std::string text);
};
