/*
 * Counts game time while the linked weapon is held and plays one shot as a coroutine each time the
 * timer passes timeShoot. The coroutine pushes the gun twice through its StickWeaponScript, lights
 * the muzzle and launches a bullet from the shared pool; a MAC10 then hands over to a second
 * coroutine for the rest of the burst. References are fetched again after each wait, because their
 * objects may be gone by then.
 */
#include "game/weapons/PistolWeaponScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/weapons/BulletPoolingManager.h"
#include "game/weapons/StickWeaponScript.h"

ENGINE_REGISTER_COMPONENT(PistolWeaponScript)

void PistolWeaponScript::reflect(engine::Fields& f) {
    f("MAC10", MAC10);
    f("Stick", Stick);
    f("sprMuzz", sprMuzz);
    f("colorMuzz", colorMuzz);
    f("posStart", posStart);
    f("posEnd", posEnd);
    f("posDirectionAdForce", posDirectionAdForce);
}

void PistolWeaponScript::start() {
    showMuzzle(false);
    timeShoot = engine::Random::range(1.2f, 1.6f);
    if (!Stick || !posStart || !posEnd || !posDirectionAdForce)
        engine::log::info("firearm '{}' lacks Stick, posStart, posEnd or posDirectionAdForce; it never fires",
                          gameObject().name());
}

void PistolWeaponScript::update() {
    const StickWeaponScript* stick = Stick.get();
    if (!stick || !stick->used) return; // a gun lying free keeps its timer
    timer += engine::Time::deltaTime;
    // A single shot takes about 0.9 s and timeShoot is at least 1.2 s, so a pistol's timed
    // sequences do not overlap.
    if (timer > timeShoot) {
        startRoutine(delay_muzzShoot());
        timer = 0;
    }
}

void PistolWeaponScript::_Shoot() {
    startRoutine(delay_muzzShoot());
}

void PistolWeaponScript::showMuzzle(bool on) {
    engine::SpriteRenderer* s = sprMuzz.get();
    if (!s) return;
    if (on) s->color = colorMuzz;
    s->setEnabled(on);
}

void PistolWeaponScript::launch() {
    BulletPoolingManager* pool = BulletPoolingManager::Instance.get();
    const engine::Transform* from = posStart.get();
    const engine::Transform* to = posEnd.get();
    if (!pool || !from || !to) return;
    const StickWeaponScript* stick = Stick.get();
    // The direction is not normalized: a muzzle at (1, 0) with its end point at (3, 0) passes (2,
    // 0).
    pool->_ChooseBullet(from->position(), to->position() - from->position(), stick ? stick->ofPlayer : false,
                        MAC10 ? "MAC10" : "PISTOL");
}

engine::Routine PistolWeaponScript::delay_muzzShoot() {
    // The sequence runs to its end even if the gun is dropped meanwhile.
    engine::Vec2 direc;
    if (const engine::Transform* p = posDirectionAdForce.get())
        direc = p->position().xy() - transform().position().xy();
    // direc is measured once, before the wait, so turning the gun during the 0.8 s does not change
    // the later kick.
    if (StickWeaponScript* s = Stick.get()) s->addFoce_Pistol_01(-direc);
    co_await engine::waitSeconds(0.8f);

    if (StickWeaponScript* s = Stick.get()) s->addFoce_Pistol(direc);
    showMuzzle(true);
    co_await engine::endOfFrame();

    if (BulletPoolingManager* pool = BulletPoolingManager::Instance.get()) pool->playSound();
    co_await engine::waitSeconds(0.1f);

    launch();
    // The launch above was the first of the burst's three; the flash stays lit until the last one
    // is out.
    if (MAC10)
        startRoutine(delay_mac10());
    else
        showMuzzle(false);
}

engine::Routine PistolWeaponScript::delay_mac10() {
    co_await engine::waitSeconds(0.1f);
    launch();
    co_await engine::waitSeconds(0.1f);
    launch();
    co_await engine::waitSeconds(0.1f);
    showMuzzle(false);
}
