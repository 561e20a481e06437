/*
 * Declares a coin label that other code can reach through Instance and update with setCoin.
 */
#pragma once
// The coin counter of the mode list.
#include "engine/core/Component.h"

namespace engine {
class Text;
}

class SelectModeScript : public engine::Component {
    ENGINE_COMPONENT(SelectModeScript)
public:
    static inline engine::Ref<SelectModeScript> Instance;
    engine::Ref<engine::Text> txtCoin;

    void reflect(engine::Fields& f) override;
    void onEnable() override;
    void start() override;
    // Changes the label only, not the balance, and does nothing without txtCoin.
    void setCoin(int coin);
};
