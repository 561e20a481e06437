#pragma once
// A line of text the player types into (a name, a file path). While the field's object is active
// it takes the text typed each frame (the keyboard's or an on-screen keyboard's, through Input)
// and Backspace takes the last character off; the value shows in `label` with a caret. Control
// characters are never taken, and the value stays within `maxBytes` (cut at a character's start).
#include "engine/core/Component.h"

#include <string>

namespace engine {

class Text;

class TextField : public Component {
    ENGINE_COMPONENT(TextField)
public:
    void reflect(Fields& f) override;

    /// Where the value shows (with a caret while the field takes typing).
    Ref<Text> label;
    int maxBytes = 120;
    /// Shown instead of an empty value.
    std::string placeholder;

    const std::string& value() const { return m_value; }
    void setValue(const std::string& value);

    void onEnable() override;
    void update() override;

private:
    void show();
    std::string m_value;
};

} // namespace engine
