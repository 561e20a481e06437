#pragma once
// The pool of floating coin texts ("+10") shown where a killed enemy fell.
#include "game/fighter/FloatingTextPool.h"

class TextCoinManager : public FloatingTextPoolComponent {
    ENGINE_COMPONENT(TextCoinManager)
public:
    static inline engine::Ref<TextCoinManager> Instance;

    void start() override;
    void playEffect(engine::Vec3 pos, const std::string& txt);
};
