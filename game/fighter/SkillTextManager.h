#pragma once
// The floating hit text ("HEAD PUNCH"). A placeholder: its play call keeps the last text so
// that runs without a HUD can still tell what happened, and draws nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

class SkillTextManager : public engine::Component {
    ENGINE_COMPONENT(SkillTextManager)
public:
    static inline engine::Ref<SkillTextManager> Instance;

    std::string lastText; ///< the text of the last hit
    int shown = 0;        ///< hit texts asked for so far

    void playEffect(engine::Vec2 /*position*/, std::string text) {
        lastText = std::move(text);
        ++shown;
    }
};
