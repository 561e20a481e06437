/*
 * Declares a panel that links the result of an advert to the coin balance, the labels that show it
 * and a popup.
 */
#pragma once
// The coin panel: a rewarded video pays 200 coins.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Text;
}
class EventAnimBuyCompleted;

class InAppManager : public engine::Component {
    ENGINE_COMPONENT(InAppManager)
public:
    engine::Ref<engine::GameObject> pannelInApp;
    engine::Ref<EventAnimBuyCompleted> effectAddCoin;
    engine::Ref<engine::Text> txtCoin;

    void reflect(engine::Fields& f) override;
    void showInApp();
    void hideInApp();
    // The index is ignored, so any button bound here gives the same reward.
    void ClickGetCoin(int index);
    void CompleteMethod(bool completed, const std::string& advertiser);
};
