#pragma once
// The floating hit text ("HEAD PUNCH"). So far only its play call, which keeps the last text
// so the HUD-less builds can still show what happened.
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
