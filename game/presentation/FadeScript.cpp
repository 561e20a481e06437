/*
 * Fades an image's alpha in unscaled time, so a fade keeps running while the game is paused.
 * loadIn goes from opaque to clear and then lifts the click blocker; loadOut goes from clear to
 * opaque and leaves the blocker up until offblock or a finished loadIn. Starting either one
 * cancels the other.
 */
#include "game/presentation/FadeScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(FadeScript)

void FadeScript::reflect(engine::Fields& f) {
    f("blockClick", blockClick);
    f("img", img);
    f("colorNormal", colorNormal);
    f.handler("loadIn", &FadeScript::loadIn);
    f.handler("loadOut", &FadeScript::loadOut);
    f.handler("setAlpha", &FadeScript::setAlpha);
    f.handler("offblock", &FadeScript::offblock);
}

void FadeScript::awake() {
    colorTemp = colorNormal;
    showBlock(true);
}

void FadeScript::showBlock(bool on) {
    if (blockClick && blockClick->activeSelf() != on) blockClick->setActive(on);
}

void FadeScript::loadIn(float duration) {
    isLoadIn = true;
    isLoadOut = false;
    isPlay = true;
    // update puts its own hook to sleep when idle, so without this call a new fade would not
    // advance.
    wakeHook(kUpdate);
    setAlpha(255);
    timeMax = duration;
    showBlock(true);
    timer = 0;
}

void FadeScript::loadOut(float duration) {
    isLoadIn = false;
    isLoadOut = true;
    isPlay = false;
    wakeHook(kUpdate);
    setAlpha(0);
    timeMax = duration;
    showBlock(true);
    timerII = 0;
}

void FadeScript::setAlpha(int value) {
    // Clamping comes before the narrowing cast, which would otherwise wrap 256 to 0.
    colorTemp.a = static_cast<uint8_t>(std::clamp(value, 0, 255));
    if (img) img->color = colorTemp.toColor();
}

void FadeScript::offblock() {
    showBlock(false);
}

void FadeScript::update() {
    if (!isLoadIn && !isLoadOut) {
        sleepHook(kUpdate); // until the next fade
        return;
    }
    const float dt = engine::Time::unscaledDeltaTime;
    if (isLoadIn) {
        timer += dt;
        // A zero duration fails this test at once, so the division below never sees it.
        if (timer < timeMax) {
            // With timeMax 2 and timer 0.5 this gives 191.
            setAlpha(static_cast<int>((timeMax - timer) / timeMax * 255.f));
        } else {
            isLoadIn = false;
            timer = 0;
            showBlock(false);
        }
        if (isLoadOut) isLoadIn = false;
    } else if (isLoadOut) {
        timerII += dt;
        if (timerII < timeMax) {
            setAlpha(static_cast<int>(timerII / timeMax * 255.f));
        } else {
            isLoadOut = false;
            timerII = 0;
        }
    }
}
