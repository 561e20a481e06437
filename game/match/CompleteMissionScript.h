#pragma once
// The tick of one mission line.
#include "engine/core/Component.h"

class CompleteMissionScript : public engine::Component {
    ENGINE_COMPONENT(CompleteMissionScript)
public:
    void reflect(engine::Fields& f) override;

    engine::Ref<engine::GameObject> checkX; ///< the tick image

    /// Shows the tick when `status` is true, hides it otherwise.
    void changeStatus(bool status);
};
