#pragma once
// The character shop: tabs, a cell per character with its selection frame and in-use marker,
// the selected character's preview, name and price, and the buy button. Ownership is stored
// under each character's name, the character in use under "KEYUSECHARECTOR".
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

class ShopManager : public engine::Component {
    ENGINE_COMPONENT(ShopManager)
public:
    std::vector<engine::SpritePtr> onoff;                   ///< tab looks: [0] selected, [1] the others
    std::vector<engine::Ref<engine::Button>> btnShop;       ///< tab buttons
    std::vector<engine::Ref<engine::GameObject>> typeShop;  ///< tab pages
    std::vector<engine::Ref<engine::GameObject>> khungchon; ///< selection frames, one per character
    std::vector<engine::Ref<engine::GameObject>> inused;    ///< in-use markers, one per character
    std::vector<int> listPriceCharater;
    engine::Ref<engine::Text> price;
    std::vector<std::string> nameCharater; ///< also each character's ownership key
    engine::Ref<engine::Text> namePreview;
    std::vector<engine::SpritePtr> listSkils; ///< preview picture of each character
    engine::Ref<engine::Image> skils;
    engine::Ref<engine::Button> btnBuySkill;
    engine::Ref<engine::Text> totalCoint;
    engine::Ref<engine::GameObject> ownedMark; ///< optional: shown instead of price and BUY when owned
    engine::Ref<engine::GameObject> priceRow;  ///< optional: the price, hidden when owned

    void reflect(engine::Fields& f) override;
    void onEnable() override;

    void ClickBtnShop(int index);
    void ClickChooseCharater(int index);
    void BuySkill();
    void UpdateTotalCoint();
    void TypeShop(int index);
    void ChangeName(int index);
    void ChangePrice(int index);
    void ChangeSkill(int index);
    void CheckUnlockSkill();
    void CheckCharacterInUse();

    int selected() const { return indexSkill; }
    /// The shown tab page, or -1.
    int shownTab() const;
    bool owns(int index) const;

private:
    void selectOnly(int index);
    bool valid(int index) const { return index >= 0 && index < static_cast<int>(nameCharater.size()); }

    int curPrice = 0;
    int indexSkill = 0;
};
