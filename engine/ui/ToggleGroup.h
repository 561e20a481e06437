#pragma once
// Makes the toggles that name it mutually exclusive (tab rows, choice lists).
#include "engine/core/Component.h"

#include <vector>

namespace engine {

class Toggle;

class ToggleGroup : public Component {
    ENGINE_COMPONENT(ToggleGroup)
public:
    void reflect(Fields& f) override;

    /// When false, one toggle of the group always stays on.
    bool allowSwitchOff = false;

    /// The live toggles whose group is this one.
    std::vector<Toggle*> toggles() const;
    /// True if some toggle of the group is on.
    bool anyTogglesOn() const;
    /// Switches every toggle of the group except `keep` off (with notifications).
    void notifyToggleOn(Toggle& keep);
};

} // namespace engine
