#include "game/movement/PlayerNumberTwoMovement.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "game/fighter/HealthScript.h"
#include "game/movement/MovementScript.h"

ENGINE_REGISTER_COMPONENT(PlayerNumberTwoMovement)

void PlayerNumberTwoMovement::reflect(engine::Fields& f) {
    f("movement", movement);
    f("healthPlayer", healthPlayer);
}

void PlayerNumberTwoMovement::start() {
    Instance = this;
    healthPlayer = getComponent<HealthScript>();
}

void PlayerNumberTwoMovement::update() {
    const engine::Input& in = engine::Input::instance();
    if (MovementScript* m = movement.get()) m->setHV(in.getAxis("Horizontal2"), in.getAxis("Vertical2"));
}

int PlayerNumberTwoMovement::perHealthLeft() {
    return healthPlayer ? healthPlayer->perHealthLeft() : 0;
}

void PlayerNumberTwoMovement::resetDameHealth() {
    if (HealthScript* h = healthPlayer.get()) h->resetDame();
}

void PlayerNumberTwoMovement::revivePlayer() {
    if (HealthScript* h = healthPlayer.get()) h->RevivePlayer();
}
