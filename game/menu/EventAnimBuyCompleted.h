#pragma once
// The payment popup: shows a text ("+ 200", "Health +1"), plays its animation from the start and
// hides again when the animation ends.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Animation;
class Text;
} // namespace engine

class EventAnimBuyCompleted : public engine::Component {
    ENGINE_COMPONENT(EventAnimBuyCompleted)
public:
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Animation> anim;
    engine::Ref<engine::GameObject> panel;

    void reflect(engine::Fields& f) override;
    void start() override;
    /// A booster bought: "<text> +1".
    void setText(std::string text);
    /// Coins paid: the text as it stands.
    void setTextCoin(std::string text);
    /// The animation's end: stop and hide.
    void disableAnim();

private:
    void showWith(const std::string& title);
    bool m_shownBeforeStart = false;
};
