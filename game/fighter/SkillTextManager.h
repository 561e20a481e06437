#pragma once
// The pool of floating hit texts ("HEAD PUNCH") shown where a blow lands.
#include "game/fighter/FloatingTextPool.h"

class SkillTextManager : public FloatingTextPoolComponent {
    ENGINE_COMPONENT(SkillTextManager)
public:
    static inline engine::Ref<SkillTextManager> Instance;

    void start() override;
    void playEffect(engine::Vec3 pos, const std::string& txt);
};
