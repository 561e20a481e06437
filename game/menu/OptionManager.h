#pragma once
// The joystick side option: left-hand or right-hand layout, stored under "JOY_LEFT"
// (0 = left, 1 = right). Scenes bind either the two side buttons or the one toggle.
#include "engine/core/Component.h"

class OptionManager : public engine::Component {
    ENGINE_COMPONENT(OptionManager)
public:
    void reflect(engine::Fields& f) override;
    void start() override;

    bool isJoyRight = false;
    engine::Ref<engine::GameObject> btnLeft, btnRight; ///< marks of the chosen side

    void clickActiveLeft();
    void clickActiveRight();
    void OnClickButton();
    void changeStatus(bool status);
};
