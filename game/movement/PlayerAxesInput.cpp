/*
 * Passes two named axes to the fighter's movement every frame and forwards health requests to the
 * fighter's HealthScript. A missing movement or health reference turns the call into a no-op, or
 * into 0 for the percentage.
 */
#include "game/movement/PlayerAxesInput.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/KeyNavigator.h"
#include "game/fighter/HealthScript.h"
#include "game/movement/MovementScript.h"

void PlayerAxesInput::reflect(engine::Fields& f) {
    f("movement", movement);
    f("healthPlayer", healthPlayer);
}

void PlayerAxesInput::start() {
    // Replaces whatever reflection loaded into this field, so the health on the same object wins.
    healthPlayer = getComponent<HealthScript>();
}

void PlayerAxesInput::update() {
    const engine::Input& in = engine::Input::instance();
    if (MovementScript* m = movement.get()) m->setHV(in.getAxis(m_horizontal), in.getAxis(m_vertical));
    // While the fight runs the arrows and the d-pad steer; they move no menu focus.
    if (engine::Time::timeScale > 0) engine::KeyNavigator::steerWithDirectionsThisFrame();
}

int PlayerAxesInput::perHealthLeft() {
    return healthPlayer ? healthPlayer->perHealthLeft() : 0;
}

void PlayerAxesInput::resetDameHealth() {
    if (HealthScript* h = healthPlayer.get()) h->resetDame();
}

void PlayerAxesInput::revivePlayer() {
    if (HealthScript* h = healthPlayer.get()) h->RevivePlayer();
}
