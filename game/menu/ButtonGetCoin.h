#pragma once
// One day of the six-day daily reward: its label, its coins, and the overlay while it is not
// today's. Collecting pays once and shows the collected mark, then the panel closes 1.5 s (real
// time) later, or at the next tap.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

class ButtonGetCoin : public engine::Component {
    ENGINE_COMPONENT(ButtonGetCoin)
public:
    std::string day;  ///< the label, and this day's stored key
    std::string coin; ///< the amount, in decimal
    engine::Ref<engine::Text> txtTitle, txtCoin;
    engine::Ref<engine::Image> iconcoin;
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::GameObject> block;
    engine::Ref<engine::GameObject> collectedMark; ///< the tick shown once this day is collected

    void reflect(engine::Fields& f) override;

    void _Start(const std::string& nameDay, int _coin);
    void _blockButton(bool state);
    /// The collected look: the card stays lit (no lock overlay) and shows its tick.
    void showCollected();
    void onClickBtn();
    /// Reads whether this day's reward was collected.
    bool check__();

    bool collected() const { return coinGeted; }

private:
    engine::Routine delay();
    bool coinGeted = false;
    bool listening = false;
};
