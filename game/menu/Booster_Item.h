#pragma once
// The menu's booster shop panel: shows the coin balance, freshly read from the store, each time
// it opens, and owns the purchase popup its items play.
#include "engine/core/Component.h"

namespace engine {
class Text;
}
class EventAnimBuyCompleted;

class Booster_Item : public engine::Component {
    ENGINE_COMPONENT(Booster_Item)
public:
    engine::Ref<engine::Text> txtCoin;
    engine::Ref<EventAnimBuyCompleted> eventbuy;

    void reflect(engine::Fields& f) override;
    void onEnable() override;

    /// Shows the cached balance.
    void showCoin();
};
