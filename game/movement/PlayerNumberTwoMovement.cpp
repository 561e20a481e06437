#include "game/movement/PlayerNumberTwoMovement.h"

void PlayerNumberTwoMovement::reflect(engine::Fields&) {}
void PlayerNumberTwoMovement::start() { Instance = this; }
void PlayerNumberTwoMovement::update() {}
int PlayerNumberTwoMovement::perHealthLeft() { return 0; }
void PlayerNumberTwoMovement::resetDameHealth() {}
void PlayerNumberTwoMovement::revivePlayer() {}
