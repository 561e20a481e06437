#pragma once
// The pause panel. Its booster buttons are covered by a block each when that booster has no
// stock, and all of them by one cover in endless mode, where boosters cannot be used.
#include "engine/core/Component.h"

#include <vector>

class PauseGameScript : public engine::Component {
    ENGINE_COMPONENT(PauseGameScript)
public:
    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;

    static inline engine::Ref<PauseGameScript> Instance;

    engine::Ref<engine::GameObject> panelBlockModeEndless;  ///< covers every booster button
    std::vector<engine::Ref<engine::GameObject>> blockItem; ///< over health, strength, kill
    bool state = false;                                     ///< endless mode

    /// Shows the block over each booster button whose flag is set (ignored in endless mode).
    void setStateBlock(bool a, bool b, bool c);
};
