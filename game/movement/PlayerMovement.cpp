#include "game/movement/PlayerMovement.h"

void PlayerMovement::reflect(engine::Fields&) {}
void PlayerMovement::start() { Instance = this; }
void PlayerMovement::update() {}
int PlayerMovement::perHealthLeft() { return 0; }
void PlayerMovement::resetDameHealth() {}
void PlayerMovement::revivePlayer() {}
