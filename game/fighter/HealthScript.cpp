#include "game/fighter/HealthScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/CameraScript.h"
#include "game/camera/SlowMotionScript.h"
#include "game/fighter/HitBMan.h"
#include "game/fighter/HitCircleBMan.h"
#include "game/fighter/SetupScript.h"
#include "game/fighter/SwapColorOnHit.h"
#include "game/match/EndlessModeManager.h"
#include "game/match/EnemiesManager.h"
#include "game/match/GUIManager.h"
#include "game/match/GUIScreenSpace.h"
#include "game/menu/SoundManager.h"
#include "game/movement/AutoCheckOut.h"
#include "game/movement/MovementScript.h"
#include "game/state/BadLogic.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;

ENGINE_REGISTER_COMPONENT(HealthScript)

namespace {
// Clamps before scaling, so a channel outside 0..1 cannot wrap round in the byte; 0.5 gives 127.5,
// which rounds to 128.
engine::Color32 toBytes(engine::Color c) {
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(engine::clampf(v, 0.f, 1.f) * 255.f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}
} // namespace

void HealthScript::reflect(engine::Fields& f) {
    f("health", health);
    f("dame", dame);
    f("SPR_S_C", SPR_S_C);
    f("endlessMode", endlessMode);
    f("progessHp", progessHp);
    f("reviveHoldSeconds", reviveHoldSeconds);
    // Long enough for the joints to pull the parts together, short enough not to look hung.
    f.range("reviveHoldSeconds", 0.1, 2);
}

void HealthScript::childPaths(engine::ChildPaths& out) const {
    const SetupScript* s = setupScript();
    const bool player = s && s->nameLayer_body == "Player";
    out.own(player ? kFollowPoint : kCenterPoint, "the point the camera and the enemies follow");
    out.own(kHead, "the head, for the death and the health bar");
}

SetupScript* HealthScript::setupScript() const {
    return getComponent<SetupScript>();
}

void HealthScript::collectParts() {
    fixedJoint2D.clear();
    hingeJoint2D.clear();
    swapColorOnHits.clear();
    for (auto* j : getComponentsInChildren<engine::FixedJoint2D>())
        fixedJoint2D.emplace_back(j);
    for (auto* j : getComponentsInChildren<engine::HingeJoint2D>())
        hingeJoint2D.emplace_back(j);
    for (auto* s : getComponentsInChildren<SwapColorOnHit>())
        swapColorOnHits.emplace_back(s);
}

void HealthScript::awake() {
    deathed = false;
    collectParts();
    movement = getComponent<MovementScript>();
    if (SetupScript* s = setupScript()) colorDame = toBytes(s->colorHit);
}

void HealthScript::start() {
    // The parts wake after the root, and a shin adds its knee hinge while it wakes: take the
    // lists again now that every part has been created, so death and revival reach every joint.
    collectParts();

    SetupScript* s = setupScript();
    isPlayer = s && s->nameLayer_body == "Player";
    centerTrans = transform().find(isPlayer ? kFollowPoint : kCenterPoint);
    autoCheckOut = centerTrans ? centerTrans->gameObject().getComponent<AutoCheckOut>() : nullptr;
    if (s) colorDame = toBytes(s->colorHit);
    colorDame.a = 0;
    for (auto& ref : SPR_S_C)
        if (engine::SpriteRenderer* spr = ref.get()) {
            spr->color = colorDame.toColor();
            spr->sortingOrder = 3;
        }
    headTrans = transform().find(kHead);
    CheckBarHp(1);
}

void HealthScript::update() {
    // Until the joints are off the root is still pulled by the head; keep it from gathering
    // speed of its own (a steering lock that ends switches its gravity on again).
    if (!rootHeld && !inRevive) {
        sleepHook(kUpdate); // woken when the root is held at a death or a revival begins
        return;
    }
    if (rootHeld && !inRevive) holdRoot(false);
    if (!inRevive) return;
    transform().setPosition(posHead);
    if (engine::Transform* head = headTrans.get()) head->setLocalPosition({0, 0, 0});
    // Our fighters carry their main body on the root: held in place, it must not gather speed
    // from gravity over the hold either, or it would be flung away when released.
    if (auto* rb = getComponent<engine::Rigidbody2D>()) {
        rb->setVelocity({0, 0});
        rb->setAngularVelocity(0);
    }
}

// ---------------------------------------------------------------- damage

uint8_t HealthScript::overlayAlpha(int dameTaken, int healthTotal) {
    // Whole per cent of damage, then scaled to a byte. A fighter with no health at all counts as
    // fully damaged rather than dividing by zero.
    if (healthTotal <= 0) return 255;
    // Widened to 64 bits so that large damage times 100 cannot overflow. 30 damage out of 200 is
    // 15 per cent, which gives alpha 15 * 255 / 100 = 38.
    const long long p = std::clamp(static_cast<long long>(dameTaken) * 100 / healthTotal, 0LL, 100LL);
    return static_cast<uint8_t>(p * 255 / 100);
}

// Floored at 0, so overkill empties the bar instead of flipping it: 250 damage out of 200 gives 0,
// not -0.25.
float HealthScript::healthLeft() const {
    if (health <= 0) return 0.f;
    return std::max(0.f, static_cast<float>(health - dame) / static_cast<float>(health));
}

void HealthScript::setDameAlpha() {
    colorDame.a = overlayAlpha(dame, health);
}

// A negative value lowers the damage. Alpha has to be set before the sprites are recoloured, as
// they copy colorDame whole.
void HealthScript::changeHealth(int value) {
    // Damage beyond the health is still counted, without wrapping round.
    const long long sum = static_cast<long long>(dame) + value;
    dame = static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
    setDameAlpha();
    changeColorWithPerDame();
    if (dame >= health) death();
    CheckBarHp(healthLeft());
}

int HealthScript::perHealthLeft() const {
    if (health <= 0) return 0;
    // A last blow can take more than was left; the share left is then none, not below none.
    const long long left = static_cast<long long>(health - dame) * 100 / health;
    return static_cast<int>(std::clamp(left, 0LL, 100LL));
}

void HealthScript::changeColorWithPerDame() {
    for (auto& ref : SPR_S_C)
        if (engine::SpriteRenderer* spr = ref.get()) spr->color = colorDame.toColor();
}

void HealthScript::CheckBarHp(float cur) {
    if (engine::GameObject* bar = progessHp.get()) bar->transform().setLocalScale({cur, 1, 1});
}

void HealthScript::resetDame() {
    dame = 0;
    colorDame.a = 0;
    changeColorWithPerDame();
    if (dame >= health) death();
    CheckBarHp(healthLeft());
}

// ---------------------------------------------------------------- death

void HealthScript::death() {
    if (deathed) return;
    if (SoundManager::Instance) SoundManager::Instance->playClip_Dead();
    if (SlowMotionScript::Instance) {
        SlowMotionScript::Instance->_SlowOnHit();
        SlowMotionScript::Instance->_slowOnDeath();
    }
    if (MovementScript* m = movement.get()) m->setEnabled(false);

    if (isPlayer) {
        // Once the match is decided (won, lost, or ended on time) a fall changes nothing.
        if (!BadLogic::win && !BadLogic::lose && !BadLogic::timeUp) {
            BadLogic::lose = true;
            startRoutine(delayGameover());
        }
    } else if (endlessMode) {
        startRoutine(delay_getEnemy());
        engine::destroy(gameObject(), 2);
    } else {
        if (EnemiesManager::Instance) EnemiesManager::Instance->removeEnemy_(transform().position());
        engine::destroy(gameObject(), 4);
    }

    // The root's box is the main body's handle, not a body part: without the joints it would lie
    // loose in the arena for the seconds until it goes, bumping into fighters and platforms.
    setRootColliding(false);
    rootHeld = true;
    wakeHook(kUpdate);
    holdRoot(false);

    startRoutine(_delay());
    deathed = true;
    if (CameraScript::Instance && centerTrans)
        CameraScript::Instance->_RemoveTarger(centerTrans->gameObject().instanceId());
}

engine::Routine HealthScript::_delay() {
    if (AutoCheckOut* a = autoCheckOut.get()) a->_findParentHead();
    co_await engine::endOfFrame();

    if (HitCircleBMan::Instance && centerTrans) HitCircleBMan::Instance->play(centerTrans->position());
    co_await engine::endOfFrame();

    if (HitBMan::Instance && centerTrans) HitBMan::Instance->play(centerTrans->position());
    co_await engine::endOfFrame();

    for (auto& j : fixedJoint2D)
        if (j) j->setEnabled(false);
    if (rootHeld && !inRevive) holdRoot(true);
    co_await engine::endOfFrame();

    for (auto& j : hingeJoint2D)
        if (j) j->setEnabled(false);
    co_await engine::endOfFrame();

    for (auto& ref : swapColorOnHits) {
        SwapColorOnHit* part = ref.get();
        if (!part) continue;
        part->add_froceOnDeath();
        if (!isPlayer) part->transform().detach();
        part->setEnabled(false);
        part->BlockDame_Death();
        if (!isPlayer) part->Destroythisgo(endlessMode ? 3.f : 4.f);
    }
}

engine::Routine HealthScript::delayGameover() {
    GUIScreenSpace* hud = GUIScreenSpace::Instance.get();
    if (GUIManager::Instance && GUIManager::Instance->TwoPlayerSolo) {
        // The player-side fighter is steered by player one's controls, so its death is player
        // two's win.
        if (hud) hud->setTextSoloMode("2");
        if (SoundManager::Instance) SoundManager::Instance->playClipWin(); // a winner is announced
    } else {
        if (hud) hud->setTextOnLose();
        if (SoundManager::Instance) SoundManager::Instance->playClipLose();
    }
    if (hud && hud->btnPause) hud->btnPause->setActive(false);
    co_await engine::waitRealSeconds(5.f);
    if (GUIManager::Instance) GUIManager::Instance->OnLose();
}

engine::Routine HealthScript::delay_getEnemy() {
    co_await engine::waitRealSeconds(1.f);
    if (EndlessModeManager::Instance) {
        // Without a camera or a followed player, the world origin is passed instead.
        engine::Transform* player = CameraScript::Instance ? CameraScript::Instance->player.get() : nullptr;
        EndlessModeManager::Instance->_GetEnemy(player ? player->position() : Vec3{});
    }
}

void HealthScript::setRootColliding(bool on) {
    for (engine::Collider2D* c : gameObject().getComponents<engine::Collider2D>())
        c->setEnabled(on);
}

void HealthScript::holdRoot(bool kinematic) {
    auto* rb = getComponent<engine::Rigidbody2D>();
    if (!rb) return;
    if (kinematic) rb->setBodyType(engine::RigidbodyType2D::Kinematic);
    rb->setVelocity({0, 0});
    rb->setAngularVelocity(0);
    if (!kinematic && !rb->isKinematic()) rb->setGravityScale(0);
}

// ---------------------------------------------------------------- revival

void HealthScript::RevivePlayer() {
    startRoutine(delay_revivePlayer());
}

engine::Routine HealthScript::delay_revivePlayer() {
    co_await engine::waitRealSeconds(0.5f);
    if (CameraScript::Instance) CameraScript::Instance->slowCam();

    inRevive = true;
    wakeHook(kUpdate);
    // The root is a dynamic body with its box again; its gravity comes back with the movement's.
    rootHeld = false;
    if (auto* rb = getComponent<engine::Rigidbody2D>()) {
        rb->setBodyType(engine::RigidbodyType2D::Dynamic);
        rb->setVelocity({0, 0});
    }
    setRootColliding(true);
    posHead = {0, 0, 0};
    transform().setPosition(posHead);
    if (engine::Transform* head = headTrans.get()) head->setLocalPosition({0, 0, 0});
    if (AutoCheckOut* a = autoCheckOut.get()) a->findParentPlayer();

    // The parts pass through each other while they are pulled together again. Afterwards the
    // layer gets back the setting it had, which in our layer matrix may already be "ignore".
    const int ownLayer = engine::Physics2D::nameToLayer("Player1");
    const bool ignoredBefore =
        ownLayer >= 0 && engine::Physics2D::getIgnoreLayerCollision(ownLayer, ownLayer);
    if (ownLayer >= 0) engine::Physics2D::ignoreLayerCollision(ownLayer, ownLayer, true);

    resetDame();
    for (auto& j : hingeJoint2D)
        if (j) j->setEnabled(true);
    for (auto& j : fixedJoint2D)
        if (j) j->setEnabled(true);

    valueInertia.assign(swapColorOnHits.size(), 0.f);
    for (size_t i = 0; i < swapColorOnHits.size(); ++i) {
        SwapColorOnHit* part = swapColorOnHits[i].get();
        engine::Rigidbody2D* rb = part ? part->rg2d.get() : nullptr;
        if (!rb) continue;
        rb->setVelocity({0, 0});
        valueInertia[i] = rb->inertia();
        rb->setInertia(1);
    }

    // The fighter is back, whole, at once: the HUD with it, so a revived match never looks
    // hung. The joints close the gaps in a few tenths of a second; control follows the hold.
    if (GUIScreenSpace::Instance && GUIScreenSpace::Instance->GUIPlay)
        GUIScreenSpace::Instance->GUIPlay->setActive(true);
    co_await engine::waitRealSeconds(reviveHoldSeconds);

    if (ownLayer >= 0) engine::Physics2D::ignoreLayerCollision(ownLayer, ownLayer, ignoredBefore);
    deathed = false;
    for (size_t i = 0; i < swapColorOnHits.size(); ++i) {
        SwapColorOnHit* part = swapColorOnHits[i].get();
        if (!part) continue;
        part->setEnabled(true);
        part->revivePlayer();
        if (engine::Rigidbody2D* rb = part->rg2d.get()) rb->setInertia(valueInertia[i]);
    }
    inRevive = false;
    if (MovementScript* m = movement.get()) {
        m->revivePlayer();
        m->setEnabled(true);
    }
}
