#include "game/menu/CharacterLook.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighter/SetupScript.h"

ENGINE_REGISTER_COMPONENT(CharacterLook)

void CharacterLook::reflect(engine::Fields& f) {
    f("colorBody", colorBody);
    f("headShape", headShape);
}

void CharacterLook::onEnable() {
    // The parts take their resting colour from the fighter's set-up when they start.
    if (SetupScript* setup = getComponentInParent<SetupScript>()) setup->colorNormal = colorBody;
    if (engine::Transform* head = transform().parent())
        if (auto* r = head->gameObject().getComponent<engine::SpriteRenderer>()) r->shape = headShape;
}
