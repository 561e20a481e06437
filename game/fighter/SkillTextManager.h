#pragma once
// The pool of floating hit texts ("HEAD PUNCH") shown where a blow lands.
// Copies are made before the first frame; a text finding the first copies busy is shown
// `spacing` units (0.5 unless the scene says otherwise) lower per busy copy, so texts at the
// same moment stack downwards. With every copy showing, a further text is dropped.
#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

class SkillTextManager : public engine::Component {
    ENGINE_COMPONENT(SkillTextManager)
public:
    static inline engine::Ref<SkillTextManager> Instance;

    void reflect(engine::Fields& f) override;
    void start() override;

    engine::Prefab pref; ///< the text template, carrying a TitleSkillEffect
    std::vector<engine::Ref<engine::GameObject>> Gos;
    int maxNum = 0;
    /// How far below each busy copy a text is shown (world units); content sets it to the text's height.
    float spacing = 0.5f;

    void playEffect(engine::Vec3 pos, const std::string& txt);
};
