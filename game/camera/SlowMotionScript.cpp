#include "game/camera/SlowMotionScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/match/GUIManager.h"
#include "game/match/GUIScreenSpace.h"
#include "game/presentation/CoroutineUtil.h"
#include "game/state/BadLogic.h"

ENGINE_REGISTER_COMPONENT(SlowMotionScript)

void SlowMotionScript::reflect(engine::Fields& f) {
    f("ortgSizeMin", ortgSizeMin);
    f("ortgSizeMax", ortgSizeMax);
    f("ortgSizeNormal", ortgSizeNormal);
    f("timeScale", timeScale);
    f("smooth", smooth);
    f("speedZoomOut", speedZoomOut);
    f("lookedPlayer", lookedPlayer);
    f("timeSacleOnHit", timeSacleOnHit);
    f("realtimeCDOnHit", realtimeCDOnHit);
    f("stopcam", stopcam);
    f("ortgSizeStart", ortgSizeStart);
    f("ortgSizeReset", ortgSizeReset);
    f("fixedStepAtScale1", fixedStepAtScale1);
    f.handler("startCamZoom", &SlowMotionScript::startCamZoom);
    f.handler("SetCamNormal", &SlowMotionScript::SetCamNormal);
    f.handler("_zoomIn", &SlowMotionScript::_zoomIn);
}

// With no camera the size reads as 0, which also ends the countdown zoom at its first check.
float SlowMotionScript::size() const {
    return cam ? cam->orthographicSize : 0.f;
}

void SlowMotionScript::setSize(float s) {
    if (cam) cam->orthographicSize = s;
}

void SlowMotionScript::awake() {
    cam = getComponent<engine::Camera>();
    if (!cam) cam = engine::Camera::main();
    setSize(ortgSizeStart);
}

void SlowMotionScript::start() {
    Instance = this;
    zoomIn = zoomOUT = false;
    // Raises the configured bound, so the default 14 becomes 16.
    ortgSizeMax += 2;
    delaySwitchZoomIn = delaySwitchZoomOut = false;
    // The manager may be in the scene without having set Instance yet, hence the search as well.
    if (!GUIManager::Instance && !engine::findObjectOfType<GUIManager>()) {
        // Nobody would ever end a frozen start: without a match controller the scene runs at the
        // speed it has, and slow motion and zoom stay out of it.
        engine::log::info("SlowMotionScript: no match controller in the scene; leaving the game speed alone");
        camstart = false;
        stopcam = true;
        return;
    }
    camstart = true;
    engine::Time::timeScale = 0;
}

void SlowMotionScript::update() {
    // Under a full-screen advert the fight stands still: no speed written, no zoom.
    if (BadLogic::pause || stopcam || camstart || engine::Time::held) return;

    if (slowOnHit) {
        slowMotionSeconds += engine::Time::unscaledDeltaTime;
        engine::Time::timeScale = timeSacleOnHit;
        if (lookedPlayer) {
            outslow = false;
            if (size() > ortgSizeMin) setSize(size() - 0.1f);
            DelaySwitchZoomIN();
        } else {
            outslow = true;
            DelaySwitchZoomOut();
        }
    } else {
        engine::Time::timeScale = timeScale;
        if (lookedPlayer)
            DelaySwitchZoomIN();
        else
            DelaySwitchZoomOut();
    }

    // A zero step would never end the engine's step loop; a frozen scale runs no steps anyway.
    if (engine::Time::timeScale > 0)
        engine::Time::fixedDeltaTime = engine::Time::timeScale * fixedStepAtScale1;

    const bool normalSpeed = engine::Time::timeScale == timeScale;
    if (zoomOUT && size() < ortgSizeMax && normalSpeed)
        setSize(size() + speedZoomOut * engine::Time::deltaTime);
    if (zoomIn) {
        const bool may = slowOnHit ? outslow : size() > ortgSizeNormal;
        if (may && normalSpeed) setSize(size() - 0.1f);
    }
}

// update calls this every frame, so the latch lets one routine start per change of direction.
// Clearing both zoom flags holds the delayed zoom still until that routine sets one.
void SlowMotionScript::DelaySwitchZoomIN() {
    if (delaySwitchZoomIn) return;
    zoomIn = zoomOUT = false;
    delaySwitchZoomIn = true;
    delaySwitchZoomOut = false;
    startRoutine(delay_SwitchSizeCam("IN"));
}

void SlowMotionScript::DelaySwitchZoomOut() {
    if (delaySwitchZoomOut) return;
    zoomIn = zoomOUT = false;
    delaySwitchZoomOut = true;
    delaySwitchZoomIn = false;
    startRoutine(delay_SwitchSizeCam("OUT"));
}

engine::Routine SlowMotionScript::delay_SwitchSizeCam(std::string zoom) {
    co_await CoroutineUtil::WaitForRealSeconds(0.25f);
    if (zoom == "IN") {
        zoomIn = true;
        zoomOUT = false;
    } else if (zoom == "OUT") {
        zoomOUT = true;
        zoomIn = false;
    }
}

// Repeated hits only raise the counter, so a single chain of waits runs however many parts are
// hurt.
void SlowMotionScript::_SlowOnHit() {
    ++countSlowOnHit;
    if (slowOnHit) return; // the running wait sees the new count when it ends
    countSlowOnHitLate = countSlowOnHit;
    slowOnHit = true;
    startRoutine(delay_SlowOnHit(realtimeCDOnHit));
}

engine::Routine SlowMotionScript::delay_SlowOnHit(float time) {
    co_await CoroutineUtil::WaitForRealSeconds(time);
    endSlowOnHitWait();
}

// Unequal counts mean that a hit came during the wait, so one more wait follows. Example: hits at
// 0 and 0.1 seconds leave the counts at 1 and 2 when the first 0.2-second wait ends; they are made
// equal, and the slow motion stops at about 0.4.
void SlowMotionScript::endSlowOnHitWait() {
    if (countSlowOnHitLate != countSlowOnHit) {
        countSlowOnHitLate = countSlowOnHit;
        startRoutine(delay_SlowOnHit(realtimeCDOnHit));
        return;
    }
    if (slowDeath)
        slowDeath = false; // the death latch outlasts the first wait to expire
    else
        slowOnHit = false;
    countSlowOnHit = 0;
    countSlowOnHitLate = 0;
}

// The 0.01 scale holds only until the next active update writes timeSacleOnHit. Since slowOnHit is
// set, a later hit just raises the counter and can prolong this slow motion too.
void SlowMotionScript::_slowOnDeath() {
    slowOnHit = true;
    slowDeath = true;
    engine::Time::timeScale = 0.01f;
    startRoutine(delay_slowOnDeath());
}

engine::Routine SlowMotionScript::delay_slowOnDeath() {
    // The latch and the death's own 0.8-second wait end in the same frame, the latch first, so
    // that this wait ends the slow motion. One routine does both to keep that order certain.
    co_await CoroutineUtil::WaitForRealSeconds(0.8f);
    slowDeath = false;
    endSlowOnHitWait();
}

void SlowMotionScript::startCamZoom() {
    startRoutine(delayCamZoomIn_Ready());
    if (GUIScreenSpace::Instance) GUIScreenSpace::Instance->startCountReady();
}

// Waits in real time because the game is frozen during the countdown. With the defaults, going
// from 16 to 11 takes about 250 steps of 0.02, so at least 2.5 seconds.
engine::Routine SlowMotionScript::delayCamZoomIn_Ready() {
    for (;;) {
        co_await CoroutineUtil::WaitForRealSeconds(smooth);
        if (size() <= ortgSizeNormal) co_return;
        setSize(size() - 0.02f);
    }
}

void SlowMotionScript::SetCamNormal() {
    setSize(ortgSizeReset);
}
