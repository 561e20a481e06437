#include "game/movement/PlayerMovement.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "game/fighter/HealthScript.h"
#include "game/movement/MovementScript.h"

ENGINE_REGISTER_COMPONENT(PlayerMovement)

void PlayerMovement::reflect(engine::Fields& f) {
    f("movement", movement);
    f("healthPlayer", healthPlayer);
}

void PlayerMovement::start() {
    Instance = this;
    healthPlayer = getComponent<HealthScript>();
}

void PlayerMovement::update() {
    const engine::Input& in = engine::Input::instance();
    if (MovementScript* m = movement.get()) m->setHV(in.getAxis("Horizontal"), in.getAxis("Vertical"));
}

int PlayerMovement::perHealthLeft() {
    return healthPlayer ? healthPlayer->perHealthLeft() : 0;
}

void PlayerMovement::resetDameHealth() {
    if (HealthScript* h = healthPlayer.get()) h->resetDame();
}

void PlayerMovement::revivePlayer() {
    if (HealthScript* h = healthPlayer.get()) h->RevivePlayer();
}
