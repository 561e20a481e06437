#pragma once
// The coin panel: a rewarded video pays 200 coins. A video press that finds no video ready says
// so on the notice strip; a purchase short of coins opens this panel and says how many are missing.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Text;
}
class EventAnimBuyCompleted;
class NoticeText;

class InAppManager : public engine::Component {
    ENGINE_COMPONENT(InAppManager)
public:
    engine::Ref<engine::GameObject> pannelInApp;
    engine::Ref<EventAnimBuyCompleted> effectAddCoin;
    engine::Ref<engine::Text> txtCoin;
    /// The menu's notice strip, and what it says for each failure ("{n}": the coins missing).
    engine::Ref<NoticeText> notice;
    std::string noVideoMessage = "No video ready. Try again in a moment.";
    std::string needCoinsMessage = "Not enough coins: {n} more needed.";

    void reflect(engine::Fields& f) override;
    void showInApp();
    void hideInApp();
    /// Too few coins for something priced `price`: this panel opens and says how many are missing.
    void showInAppNeeding(long long price);
    void ClickGetCoin(int index);
    void CompleteMethod(bool completed, const std::string& advertiser);
};
