/*
 * Computes a sprite's scale from the camera's orthographic size and the screen's shape. Every
 * trigger ends in autoScale(), which starts again from scale 1, so repeated fits do not build on
 * each other.
 */
#include "game/presentation/BackgroundAutoScale.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

ENGINE_REGISTER_COMPONENT(BackgroundAutoScale)

void BackgroundAutoScale::reflect(engine::Fields& f) {
    f("noneX", noneX);
    f("noneY", noneY);
    f("_update", _update);
    f.handler("autoScale", &BackgroundAutoScale::autoScale);
}

engine::Routine BackgroundAutoScale::fitSoon() {
    co_await engine::waitRealSeconds(0.05f);
    autoScale();
}

void BackgroundAutoScale::start() {
    startRoutine(fitSoon());
}

void BackgroundAutoScale::onEnable() {
    autoScale();
}

void BackgroundAutoScale::lateUpdate() {
    if (_update) autoScale();
}

void BackgroundAutoScale::autoScale() {
    auto* sr = getComponent<engine::SpriteRenderer>();
    if (!sr) return;
    engine::Transform& t = transform();
    // The reset comes before the early return below, so a fit without a camera or a usable size
    // leaves the scale at 1, as does an axis that is switched off.
    t.setLocalScale({1, 1, 1});
    const engine::Vec2 size = sr->spriteSize();
    const engine::Camera* cam = engine::Camera::main();
    const float W = static_cast<float>(engine::Screen::width), H = static_cast<float>(engine::Screen::height);
    if (!cam || size.x <= 0 || size.y <= 0 || W <= 0 || H <= 0) return;
    const float s = cam->orthographicSize;
    if (!noneX) {
        const engine::Vec3 cur = t.localScale();
        // The view is 2 * s high, and W / H turns that into its width: s = 5 on 1920 x 1080 gives
        // about 17.8 units, so a sprite 10 wide gets 1.78.
        xWidth = {(2 * s / H) * W / size.x, cur.y, cur.z};
        t.setLocalScale(xWidth);
    }
    if (!noneY) {
        // The scale is read again to keep the x value just set.
        const engine::Vec3 cur = t.localScale();
        yHeight = {cur.x, 2 * s / size.y, cur.z};
        t.setLocalScale(yHeight);
    }
}
