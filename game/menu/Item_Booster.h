#pragma once
// One booster on sale in the menu's booster shop: its stock ("X 3") under its stored key, its
// price, and the buy button. A purchase takes the coins, adds one to the stock, saves both and
// plays the panel's purchase popup; with too few coins nothing changes.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine
class Booster_Item;

class Item_Booster : public engine::Component {
    ENGINE_COMPONENT(Item_Booster)
public:
    engine::Ref<engine::Text> txtValue;
    std::string key_Booster; ///< stored stock key, "BOOSTER_HEALTH" …
    std::string keyUI;       ///< what the purchase popup says, "Health" → "Health +1"
    int price = 0;
    int value = 0; ///< the stock as last read or bought
    engine::Ref<engine::Button> btnBuy;
    engine::Ref<engine::Text> txtPrice; ///< optional: shows `price`
    Booster_Item* booster_item = nullptr;

    void reflect(engine::Fields& f) override;
    void onEnable() override;
    void start() override;

    void OnClickBuy();
    void UpdateBooster();
    void setValueText(int val);

    /// A negative price is a content mistake: such an item is shown but never sold.
    bool onSale() const { return price >= 0 && !key_Booster.empty(); }

private:
    bool m_reported = false;
};
