#pragma once
// Asks before a mode is bought: the mode list's UNLOCK opens this panel (when the coins are
// there), which names the mode and its price; only its UNLOCK button spends the coins.
#include "engine/core/Component.h"

namespace engine {
class Text;
}
class ButtonMode;

class ConfirmUnlock : public engine::Component {
    ENGINE_COMPONENT(ConfirmUnlock)
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> txtTitle; ///< "UNLOCK HAZARD ZONE?"
    engine::Ref<engine::Text> txtBody;  ///< what it costs and what it opens

    void reflect(engine::Fields& f) override;
    void start() override;

    /// Shows the question for `mode`; nothing is spent yet.
    void ask(ButtonMode& mode);
    /// The panel's UNLOCK: the mode asked about is bought (if the coins are still there).
    void Yes();
    /// The panel's CANCEL: nothing is bought.
    void No();

    bool asking() const;
    ButtonMode* askedAbout() const { return m_mode.get(); }

private:
    engine::Ref<ButtonMode> m_mode;
};
