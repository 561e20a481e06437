#pragma once
// The floating coin text of a kill reward. A placeholder: it takes the play call and draws nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

class TextCoinManager : public engine::Component {
    ENGINE_COMPONENT(TextCoinManager)
public:
    static inline engine::Ref<TextCoinManager> Instance;

    std::string lastText; ///< the last coin text

    void playEffect(engine::Vec3 /*position*/, std::string text) { lastText = std::move(text); }
};
