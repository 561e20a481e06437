#pragma once
// The advertising service's hold on the frame loop: a component on an object kept across scene
// loads ("AdService") that calls adService().frame() once a frame, so delayed answers arrive and
// advert panels count real seconds while scenes come and go.
#include "engine/core/Component.h"

namespace engine {

class AdServiceDriver : public Component {
    ENGINE_COMPONENT(AdServiceDriver)
public:
    void update() override;
};

/// Makes sure the current engine has the driver object; does nothing without an engine.
void ensureAdServiceDriver();

} // namespace engine
