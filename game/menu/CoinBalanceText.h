#pragma once
// A label that always shows the cached coin balance (the menu's top bar).
#include "engine/core/Component.h"

namespace engine {
class Text;
}

class CoinBalanceText : public engine::Component {
    ENGINE_COMPONENT(CoinBalanceText)
public:
    engine::Ref<engine::Text> txtCoin;

    void reflect(engine::Fields& f) override;
    void lateUpdate() override;

private:
    int m_shown = -1;
};
