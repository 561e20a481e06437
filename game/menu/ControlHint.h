#pragma once
// A text that tells the player how to steer. Its content is written for the on-screen joystick
// (a touch screen); on desktop, where the keys steer, it shows `keysText` instead. An empty
// `keysText` keeps the joystick text everywhere; a line meant for desktop alone has an empty
// text of its own and is hidden on a touch screen.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Text;
}

class ControlHint : public engine::Component {
    ENGINE_COMPONENT(ControlHint)
public:
    /// The text to set; the Text on this object when not set.
    engine::Ref<engine::Text> text;
    std::string keysText;

    void reflect(engine::Fields& f) override;
    void awake() override;
    /// Shows the text for the device (Device::touchScreen()).
    void apply();

private:
    std::string m_touchText;
    bool m_read = false;
};
