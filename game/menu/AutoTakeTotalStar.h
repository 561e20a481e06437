#pragma once
// Recomputes the star total from the mode buttons below it and stores it.
#include "engine/core/Component.h"

#include <vector>

class ButtonMode;

class AutoTakeTotalStar : public engine::Component {
    ENGINE_COMPONENT(AutoTakeTotalStar)
public:
    void start() override;

private:
    std::vector<ButtonMode*> bttnMode;
};
