#pragma once
// One character's look on a fighter: when its object is shown (by ChangeSkills) it gives the
// fighter its body colour and head shape; its children are the hat, mask or hair on the head.
// It sits on an object under the fighter's head.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

class CharacterLook : public engine::Component {
    ENGINE_COMPONENT(CharacterLook)
public:
    engine::Color colorBody;
    engine::SpriteShape headShape = engine::SpriteShape::Circle;

    void reflect(engine::Fields& f) override;
    void onEnable() override;
};
