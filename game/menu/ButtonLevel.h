#pragma once
// One level of the level list: its number, its stars (or the lock overlay) and the start of
// the level scene "<mode key>_<level>".
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine {
class Text;
class Button;
class Image;
} // namespace engine

class ButtonLevel : public engine::Component {
    ENGINE_COMPONENT(ButtonLevel)
public:
    std::string font; ///< font forced onto the number label
    int currentLevel = 0;
    std::string key;
    engine::Color colorStarNormal, colorStarActive;
    std::vector<engine::Ref<engine::Image>> sprStar; ///< the three star images
    engine::Ref<engine::GameObject> panelBlock;      ///< lock overlay
    engine::Ref<engine::Text> txtInfo;               ///< the level number
    engine::Ref<engine::Button> btnLevel;

    void reflect(engine::Fields& f) override;
    void awake() override;

    void _LoadInfo(int LEVEL, const std::string& keyT);
    void State_Stars(bool state);
    void setColorStars(int index);
    void OnClickButton();
    void InterstitialClosed(const std::string& advertiser);

    bool isLevelCompleted() const { return levelCompleted; }
    /// The scene a click starts.
    std::string sceneName() const { return key + "_" + std::to_string(currentLevel); }

private:
    engine::Routine loadLevel();
    bool levelCompleted = false;
};
