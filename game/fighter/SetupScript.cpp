/*
 * Exposes one fighter's settings to the engine's field reflection, keyed by member name; the
 * component has no behaviour of its own.
 */
#include "game/fighter/SetupScript.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(SetupScript)

void SetupScript::reflect(engine::Fields& f) {
    f("colorNormal", colorNormal);
    f("colorHit", colorHit);
    f("coloHitA", coloHitA);
    f("nameLayer_body", nameLayer_body);
    f("timedelay", timedelay);
    f("fix_nameOfLayer", fix_nameOfLayer);
    f("autoAttack", autoAttack);
    f("ratioAttack", ratioAttack);
}
