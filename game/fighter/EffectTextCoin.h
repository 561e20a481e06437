#pragma once
// Marks the coin text template. It has no fields and does nothing.
#include "engine/core/Component.h"

class EffectTextCoin : public engine::Component {
    ENGINE_COMPONENT(EffectTextCoin)
};
