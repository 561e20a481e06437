/*
 * Checks every frame whether a configured button can be pressed, and presses it when the match has
 * reached that point.
 */
#include "game/match/MatchAutopilot.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/ScriptedPlay.h"
#include "game/state/BadLogic.h"

ENGINE_REGISTER_COMPONENT(MatchAutopilot)

void MatchAutopilot::reflect(engine::Fields& f) {
    f("startButton", startButton);
    f("tutorialDoneButton", tutorialDoneButton);
    f("reviveButton", reviveButton);
    f("reviveOnLoss", reviveOnLoss);
}

void MatchAutopilot::update() {
    // A first match shows the tutorial over the mission panel: close it as a player would.
    if (!started && engine::scripted::pressableButton(tutorialDoneButton))
        engine::scripted::press(tutorialDoneButton);
    // The flag takes the result of the press, so a failed attempt is repeated next frame and a
    // successful one ends both start checks.
    if (!started && engine::scripted::pressableButton(startButton))
        started = engine::scripted::press(startButton);
    if (reviveOnLoss && !revived && BadLogic::lose && engine::scripted::pressableButton(reviveButton))
        revived = engine::scripted::press(reviveButton);
}
