#pragma once
// One mode of the mode list: picture, name, star progress, and while the mode is locked its
// price and an unlock button. An unlocked mode's button opens its level list.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/state/MODEINFO.h"

#include <string>
#include <vector>

namespace engine {
class Text;
class Button;
class Image;
} // namespace engine

class ButtonMode : public engine::Component {
    ENGINE_COMPONENT(ButtonMode)
public:
    std::string key;                      ///< the mode's key
    engine::Ref<engine::Text> info;       ///< star progress "won/possible"
    int numStarActive = 0;                ///< stars won in this mode
    engine::Ref<engine::Button> bttnMode; ///< opens the mode; enabled only while unlocked
    engine::Ref<engine::Button> bttnUnlock;
    engine::Ref<engine::Text> txtPriceUnlock;
    engine::Ref<engine::GameObject> imgUnlock; ///< lock picture
    int priceUnlock = 0;
    std::vector<engine::Color> colors; ///< title colour: [0] unlocked, [1] locked
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Image> imageMap; ///< the mode's picture

    void reflect(engine::Fields& f) override;
    void awake() override;

    void _SETUP(const MODEINFO& entry);
    /// Stars stored for levels 1..level of this mode (4, open but not won, counts 0).
    int getTotalNumStarMode(int level);
    void SetStatus(bool statusUnlock);
    /// True when the balance covers the price.
    bool checkUnlocked() const;
    void OnClickButton();
    void onClick_bttnUnlock();
    /// Spends the price and unlocks the mode (what the unlock question's UNLOCK does); nothing
    /// happens if it is unlocked already or the balance no longer covers the price.
    void unlockNow();

    bool isUnlocked() const { return unlocked; }
    const std::string& displayName() const { return nameUI; }
    int levelCount() const { return maxLevel; }
    const MODEINFO& modeInfo() const { return CURmodeInfo; }

private:
    void setTitleColor(size_t index);

    bool unlocked = false;
    int maxLevel = 0;
    std::string nameUI;
    MODEINFO CURmodeInfo;
    bool listening = false;
};
