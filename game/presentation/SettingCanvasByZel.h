#pragma once
// A joystick that follows the finger: while a pointer is down (touch or left mouse button) the
// joystick's base moves to it, so the joystick is drawn wherever the finger is.
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Joystick;
} // namespace engine

class SettingCanvasByZel : public engine::Component {
    ENGINE_COMPONENT(SettingCanvasByZel)
public:
    void reflect(engine::Fields& f) override;
    void update() override;

    engine::Ref<engine::RectTransform> JoystickMain; ///< the joystick's base on the screen-space canvas
    engine::Ref<engine::Joystick> joystick;          ///< the joystick itself (not used by the logic)
};
