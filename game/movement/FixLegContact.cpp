/*
 * Watches the gap between two foot points and pushes both legs when it gets too small.
 * SetOnStart() must run after awake() has loaded the marker template and after the thighs and foot
 * points are assigned, because fixing() does nothing without both markers. update() measures the
 * gap, fixing() pushes, and delay_Ignore() reopens the gate that fixing() closes.
 */
#include "game/movement/FixLegContact.h"

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "game/fighter/SwapColorOnHit.h"

ENGINE_REGISTER_COMPONENT(FixLegContact)

namespace {
engine::Transform* marker(engine::GameObject* templ, const char* name, engine::Transform* at,
                          engine::Transform* parent) {
    // A missing template or foot point yields no marker, which later turns fixing() into a no-op.
    if (!templ || !at || !parent) return nullptr;
    engine::GameObject& copy = engine::instantiate(*templ);
    copy.setName(name);
    copy.transform().setPosition(at->position());
    copy.transform().setParent(parent, true);
    return &copy.transform();
}

SwapColorOnHit* lowerLeg(const SwapColorOnHit* thigh, const char* name) {
    // The lower leg is looked up under the thigh's parent, so it is expected beside the thigh, not
    // below it.
    const engine::Transform* root = thigh ? thigh->transform().parent() : nullptr;
    const engine::Transform* t = root ? root->find(name) : nullptr;
    return t ? t->gameObject().getComponent<SwapColorOnHit>() : nullptr;
}
} // namespace

void FixLegContact::awake() {
    pref = engine::Resources::load("PosFixLeg");
}

void FixLegContact::SetOnStart() {
    // Each marker starts at the opposite foot but hangs on its own foot, so it keeps the offset
    // between the feet from this moment.
    transMainDirec = marker(pref.get(), "PosFixLeg", pointDual.get(), pointMain.get());
    transDualDirec = marker(pref.get(), "PosFixLegDual", pointMain.get(), pointDual.get());
    swapMain_2 = lowerLeg(swapMain.get(), "3Quad_Leg_Left (1)");
    swapDual_2 = lowerLeg(swapDual.get(), "3Quad_Leg_Right (1)");
}

void FixLegContact::update() {
    const SwapColorOnHit* left = swapMain.get();
    const engine::Transform* a = pointMain.get();
    const engine::Transform* b = pointDual.get();
    if (!checking || !left || !left->enabled() || !a || !b) return;
    distance = (a->position() - b->position()).length();
    if (distance < minRange) fixing();
}

void FixLegContact::fixing() {
    if (ignore) return;
    const engine::Transform* a = pointMain.get();
    const engine::Transform* b = pointDual.get();
    const engine::Transform* ma = transMainDirec.get();
    const engine::Transform* mb = transDualDirec.get();
    if (!a || !b || !ma || !mb) return;
    // With the feet set up at (0, 0) and (1, 0), and unturned since, da is (1, 0) and db is (-1,
    // 0); the negated values push left and right apart.
    const engine::Vec2 da = ma->position().xy() - a->position().xy();
    const engine::Vec2 db = mb->position().xy() - b->position().xy();
    if (SwapColorOnHit* s = swapMain.get()) s->add_froce_fixStay(-da, 1);
    if (SwapColorOnHit* s = swapMain_2.get()) s->add_froce_fixStay(-da, 0.6f);
    if (SwapColorOnHit* s = swapDual.get()) s->add_froce_fixStay(-db, 1);
    if (SwapColorOnHit* s = swapDual_2.get()) s->add_froce_fixStay(-db, 0.6f);
    ignore = true;
    startRoutine(delay_Ignore());
}

engine::Routine FixLegContact::delay_Ignore() {
    co_await engine::waitRealSeconds(0.5f);
    ignore = false;
}
