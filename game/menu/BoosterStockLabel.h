#pragma once
// A label that shows how many of one booster the player holds ("X 3"), read from the store each
// time it is shown: the shop's boosters tab lists the stock beside the way to the booster shop.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Text;
}

class BoosterStockLabel : public engine::Component {
    ENGINE_COMPONENT(BoosterStockLabel)
public:
    std::string key_Booster; ///< stored stock key, "BOOSTER_HEALTH" …
    engine::Ref<engine::Text> txtValue;

    void reflect(engine::Fields& f) override;
    void onEnable() override;
};
