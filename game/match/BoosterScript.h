#pragma once
// One booster button of the pause panel: shows the stock and is pressable while there is some.
#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
} // namespace engine
class BoosterManager;

class BoosterScript : public engine::Component {
    ENGINE_COMPONENT(BoosterScript)
public:
    void reflect(engine::Fields& f) override;
    void awake() override;

    engine::Ref<BoosterManager> boosterMan;
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Text> txtInfo;
    int index = 0; ///< 0 health, 1 strength, 2 kill
    int Value = 0;
    bool state = false;

    void setInfo(int value);
    void checkEnable();
    void OnClickBtn();
};
