#pragma once
// Shows and hides one panel from buttons: content binds a button's click to PanelSwitch.show,
// hide or toggle, and the panel (`target`, or this object when unset) is activated or
// deactivated.
#include "engine/core/Component.h"

namespace engine {

class PanelSwitch : public Component {
    ENGINE_COMPONENT(PanelSwitch)
public:
    void reflect(Fields& f) override;

    Ref<GameObject> target;

    void show();
    void hide();
    void toggle();
};

} // namespace engine
