#pragma once
// Gives the second fighter of a two-player arena (the one steered by player two's axes) a bot of
// the given kind, writing player two's axes and going for the player's fighter. Shared by the
// autoplay bot and the chaser, which both carry these three fields.
#include "engine/core/Engine.h"
#include "game/movement/PlayerNumberTwoMovement.h"

template <class Bot> void addBotForPlayerTwo(engine::Engine& engine) {
    for (PlayerNumberTwoMovement* two : engine.findObjectsOfType<PlayerNumberTwoMovement>()) {
        Bot& bot = two->gameObject().template addComponent<Bot>();
        bot.horizontalAxis = "Horizontal2";
        bot.verticalAxis = "Vertical2";
        bot.targetTag = "Player";
    }
}
