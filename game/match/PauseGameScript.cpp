/*
 * Sets the covers over the booster buttons to suit the mode, then hides the pause panel.
 */
#include "game/match/PauseGameScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/match/GUIManager.h"

ENGINE_REGISTER_COMPONENT(PauseGameScript)

void PauseGameScript::reflect(engine::Fields& f) {
    f("panelBlockModeEndless", panelBlockModeEndless);
    f("blockItem", blockItem);
}

void PauseGameScript::awake() {
    Instance = this;
}

void PauseGameScript::start() {
    const GUIManager* match = engine::findObjectOfType<GUIManager>();
    state = match && match->EndlessMode;
    if (panelBlockModeEndless) panelBlockModeEndless->setActive(state);
    // The single cover replaces the separate blocks here, and the early return in setStateBlock
    // keeps them off afterwards.
    if (state)
        for (auto& b : blockItem)
            if (b) b->setActive(false);
    gameObject().setActive(false);
}

void PauseGameScript::setStateBlock(bool a, bool b, bool c) {
    if (state) return;
    const bool flags[3] = {a, b, c};
    // Bounded by the list and by the three flags: with two blocks, `c` has no effect.
    for (size_t i = 0; i < blockItem.size() && i < 3; ++i)
        if (blockItem[i]) blockItem[i]->setActive(flags[i]);
}
