#pragma once
// The gift: unlocked by collecting a daily reward, it opens a panel where a three-digit roll
// pays coins, `videoTime` times until the next daily reward.
#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
} // namespace engine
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
    /// The roll button: pressable only while rolls are left, and drawn faded (its canvas group
    /// at `spentRollAlpha`) once they are spent, so a spent gift does not invite a tap.
    engine::Ref<engine::Button> btnRoll;
    float spentRollAlpha = 0.4f;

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
    /// "Rolls left" and the roll button's state for the rolls taken so far.
    void showRollsLeft();
    bool watchVideo = false;
};
