/*
 * Slides the main camera in per-frame steps while a flag is up. PlayEffect stores the target and
 * raises the flag; update moves the camera and drops the flag on arrival. The step is not scaled
 * by frame time, so the slide runs faster at higher frame rates.
 */
#include "game/presentation/EffectFadeCamera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(EffectFadeCamera)

void EffectFadeCamera::reflect(engine::Fields& f) {
    f("From", From);
    f("To", To);
    f("duration", duration);
    f.handler("PlayEffect", &EffectFadeCamera::PlayEffect);
}

void EffectFadeCamera::start() {
    camMain = engine::Camera::main();
    Instance = this;
}

void EffectFadeCamera::PlayEffect(int index) {
    // A bad index is only logged, so a slide already running keeps its old target.
    if (index < 0 || index >= static_cast<int>(To.size())) {
        engine::log::info("EffectFadeCamera: no slide target {} (the list has {})", index, To.size());
        return;
    }
    target = To[static_cast<size_t>(index)];
    playEffect = true;
}

void EffectFadeCamera::update() {
    if (!playEffect) return;
    if (!camMain) camMain = engine::Camera::main();
    if (!camMain) return;
    engine::Transform& cam = camMain->transform();
    const engine::Vec3 p = cam.position();
    const engine::Vec3 d{target.x - p.x, target.y - p.y, target.z - p.z};
    const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float step = std::max(0.f, duration);
    engine::Vec3 next = target;
    // At distance 2 with a step of 0.5, k is 0.25, a quarter of the remaining way. When the rest
    // is no longer than one step, next stays equal to the target, which prevents overshoot.
    if (dist > step && dist > 0) {
        const float k = step / dist;
        next = {p.x + d.x * k, p.y + d.y * k, p.z + d.z * k};
    }
    cam.setPosition(next);
    const engine::Vec3 r{target.x - next.x, target.y - next.y, target.z - next.z};
    if (std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z) <= 0.1f) {
        playEffect = false;
        cam.setPosition(From);
    }
}
