#pragma once
// The two-page tutorial before a campaign match: the joystick page (choose the hand the
// joystick sits under) and the controls page. It lives on the canvas made from the resource
// "canvasTutorial"; closing it shows the match's mission panel, and "never show again" keeps it
// closed for good ("NEVERSHOWAGAIN").
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine {
class Image;
}

class TutorialManager : public engine::Component {
    ENGINE_COMPONENT(TutorialManager)
public:
    void reflect(engine::Fields& f) override;
    void start() override;

    engine::Ref<engine::GameObject> joystickTip, ControlTip; ///< the two pages
    engine::Ref<engine::GameObject> btnNext;
    engine::Ref<engine::GameObject> panelBlockLeft, panelBlockRight; ///< covers over the unchosen side
    engine::Ref<engine::Image> statusA, statusB;                     ///< page marks
    std::vector<engine::SpritePtr> spr; ///< [0] the current page's mark, [1] the other page's
    bool inTipJoy = false;
    bool isJoyLeft = true;

    void TipJoystick();
    void TipControl();
    /// A swipe across the canvas turns the page.
    void dragging();
    void setJoyLeft();
    void setJoyRight();
    void clickDone();
    void NeverShowAgain();
    void saveDateJoyLeft(bool state);
    void SendInfoToGUI();

private:
    void setMarks(bool joystickPage);
    void close();
};
