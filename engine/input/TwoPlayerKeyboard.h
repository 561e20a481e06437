#pragma once
// Put on an object of a two-player scene: while it is enabled the keyboard is shared, WASD
// steering player one and the arrows player two. Everywhere else the arrows steer player one too.
#include "engine/core/Component.h"

namespace engine {

class TwoPlayerKeyboard final : public Component {
    ENGINE_COMPONENT(TwoPlayerKeyboard)
public:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
