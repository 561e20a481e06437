#pragma once
// The one-player panel's Continue point (the last level started) and the endless-mode record.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

class ContinueScript : public engine::Component {
    ENGINE_COMPONENT(ContinueScript)
public:
    engine::Ref<engine::Text> txtInfo;
    engine::Ref<engine::Text> txtbestKIll;
    /// The Continue button: greyed out (not interactable, its group faded to unavailableAlpha)
    /// while there is no point to continue from.
    engine::Ref<engine::Button> btnContinue;
    float unavailableAlpha = 0.5f;

    void reflect(engine::Fields& f) override;
    /// Reads the Continue point each time the panel shows (the store may have changed since).
    void onEnable() override;
    void OnClickContinue();

    bool hasContinuePoint() const { return continueLevel; }

private:
    engine::Routine loadLevel();
    void showAvailable(bool available);

    std::string modeName;
    int levelName = 0;
    int bestkill = 0;
    bool continueLevel = false;
};
