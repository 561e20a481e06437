#pragma once
// The gift: unlocked by collecting a daily reward, it opens a panel where a three-digit roll
// pays coins, `videoTime` times until the next daily reward.
#include "engine/core/Component.h"

namespace engine {
class Text;
}
class EventAnimBuyCompleted;

class WatchVideoGetCoin : public engine::Component {
    ENGINE_COMPONENT(WatchVideoGetCoin)
public:
    static inline engine::Ref<WatchVideoGetCoin> Instance;

    int countVideo = 0; ///< rolls taken since the gift was unlocked
    engine::Ref<engine::GameObject> goPanel;
    engine::Ref<engine::Text> txtCoin;
    engine::Ref<engine::GameObject> blockClick; ///< blocks the gift button while locked
    engine::Ref<engine::GameObject> blockQua;   ///< locked look of the gift button
    engine::Ref<engine::GameObject> effetQua;   ///< glow while the gift can be opened
    engine::Ref<EventAnimBuyCompleted> buy;
    engine::Ref<engine::Text> txtCount; ///< rolls left
    int videoTime = 3;                  ///< rolls per unlock

    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;

    void choxemvideo();
    void OnCLickQua();
    void clickBack();
    void OnFinishVideo();
    void randomCoin(int coin);
    void setCoinText();

    bool canOpen() const { return watchVideo; }

private:
    void showLock();
    bool watchVideo = false;
};
