/*
 * Restarts a tween on request and hides its own object through a separate handler.
 */
#include "game/presentation/OldTVScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Tween.h"

ENGINE_REGISTER_COMPONENT(OldTVScript)

void OldTVScript::reflect(engine::Fields& f) {
    f("twAl", twAl);
    f.handler("PlayOldTV", &OldTVScript::PlayOldTV);
    f.handler("OffOldTV", &OldTVScript::OffOldTV);
}

void OldTVScript::PlayOldTV() {
    if (!twAl) return;
    // OffOldTV may have hidden the object, so it is activated before the tween is enabled, rewound
    // and played.
    if (!twAl->gameObject().activeSelf()) twAl->gameObject().setActive(true);
    twAl->setEnabled(true);
    twAl->reset();
    twAl->playForward();
}

void OldTVScript::OffOldTV() {
    gameObject().setActive(false);
}
