#include "engine/input/TwoPlayerKeyboard.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TwoPlayerKeyboard)

void TwoPlayerKeyboard::onEnable() {
    Input::instance().setTwoPlayerKeyboard(true);
}
// Also runs when the scene is unloaded, so the next scene starts with the one-player layout.
void TwoPlayerKeyboard::onDisable() {
    Input::instance().setTwoPlayerKeyboard(false);
}

} // namespace engine
