/*
 * Each update goes through the pointers in the input's order and gives the first one that is down
 * to the base rectangle; with none down the base stays where it was.
 */
#include "game/presentation/SettingCanvasByZel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT(SettingCanvasByZel)

void SettingCanvasByZel::reflect(engine::Fields& f) {
    f("JoystickMain", JoystickMain);
    f("joystick", joystick);
}

void SettingCanvasByZel::update() {
    if (!JoystickMain) return;
    // The first pointer down, whoever took it: the joystick's own press included.
    for (const engine::Pointer& p : engine::Input::instance().pointers())
        if (p.down) {
            JoystickMain->setScreenPosition(p.position);
            // Stopping here keeps a second finger from moving the base again.
            return;
        }
}
