/*
 * The last instance to wake becomes the shared one, and its play() forwards the position to the
 * pool, if set.
 */
#include "game/fighter/HiAManScript.h"

#include "engine/core/ComponentRegistry.h"
#include "game/fighter/CreateObjectPooling.h"

ENGINE_REGISTER_COMPONENT(HiAManScript)

void HiAManScript::reflect(engine::Fields& f) {
    f("ob", ob);
}

void HiAManScript::awake() {
    Instance = this;
}

void HiAManScript::play(engine::Vec3 pos) {
    if (CreateObjectPooling* p = ob.get()) p->_ChooseEffect(pos);
}
