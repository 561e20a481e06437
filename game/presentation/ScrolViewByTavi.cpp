/*
 * Eases a container's vertical position towards a target chosen anew each frame. Near the rest
 * position it returns to rest unless a drag is on; farther out, only the limits pull it. StartDrag
 * and UnDrag just switch the flag that update reads.
 */
#include "game/presentation/ScrolViewByTavi.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(ScrolViewByTavi)

void ScrolViewByTavi::reflect(engine::Fields& f) {
    f("rectContainer", rectContainer);
    f("maxY", maxY);
    f("minY", minY);
    f("distance", distance);
    f.handler("StartDrag", &ScrolViewByTavi::StartDrag);
    f.handler("UnDrag", &ScrolViewByTavi::UnDrag);
    f.handler("LerpToBttn", &ScrolViewByTavi::LerpToBttn);
}

void ScrolViewByTavi::start() {
    if (!rectContainer)
        engine::log::info("ScrolViewByTavi on {}: no container to hold; the list is left alone",
                          gameObject().name());
}

void ScrolViewByTavi::update() {
    if (!rectContainer) return;
    // Without a rest position the list rests at 0.
    const float rest = distance.empty() ? 0.f : distance[0];
    const float y = rectContainer->anchoredPosition.y;
    // This band is tested before the limits, so within 240 units of rest they play no part. Beyond
    // it the limits pull even during a drag, and a list between band and limit stays where it is.
    if (std::abs(y - rest) <= 240.f) {
        if (!dragging) LerpToBttn(rest);
    } else if (y < minY) {
        // Aiming one unit inside lets the easing cross the limit: with minY at -500, a list at
        // -600 heads for -499.
        LerpToBttn(minY + 1);
    } else if (y > maxY) {
        LerpToBttn(maxY - 1);
    }
}

void ScrolViewByTavi::LerpToBttn(float position) {
    if (!rectContainer) return;
    // The share of the remaining way covered this frame: 0.016 seconds gives 0.32. The cap makes
    // frames over 0.05 seconds land on the target instead of passing it.
    const float t = std::min(20.f * engine::Time::unscaledDeltaTime, 1.f);
    rectContainer->anchoredPosition.y = engine::lerpf(rectContainer->anchoredPosition.y, position, t);
}

void ScrolViewByTavi::StartDrag() {
    dragging = true;
}

void ScrolViewByTavi::UnDrag() {
    dragging = false;
}
