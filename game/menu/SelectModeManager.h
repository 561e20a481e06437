#pragma once
// The mode list of the menu and the owner of the mode catalogue: one ButtonMode per catalogue
// entry, in the same order. Hands the catalogue to RAMMode and stores the star total.
#include "engine/core/Component.h"
#include "game/state/MODEINFO.h"

#include <string>
#include <vector>

class ButtonMode;

class SelectModeManager : public engine::Component {
    ENGINE_COMPONENT(SelectModeManager)
public:
    static inline engine::Ref<SelectModeManager> Instance;

    std::vector<engine::Ref<ButtonMode>> bttnMode; ///< the mode buttons, in catalogue order
    std::vector<MODEINFO> modeINFO;                ///< the catalogue, same length and order

    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;

    /// The catalogue entry with this key (the live entry, not a copy); an empty entry when there is none.
    MODEINFO GetInfoMode(const std::string& key) const;
    std::string GetKeyNextMode(const std::string& key) const;
    /// Whether the catalogue has an entry with this key.
    bool hasMode(const std::string& key) const;
};
