/*
 * Finds the button nearest a marker each frame and eases the panel to the offset that belongs to
 * that button's index. Start measures the spacing once from the first two buttons, and update
 * multiplies it by the index. The snap therefore relies on evenly spaced buttons, with the first
 * one centred when the panel is at 0.
 */
#include "game/presentation/ScrollRectSnap_CS.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <limits>

ENGINE_REGISTER_COMPONENT(ScrollRectSnap_CS)

namespace {
// Gives null both for an empty reference and for a button without a rectangle, so callers need a
// single check.
engine::RectTransform* rectOf(const engine::Ref<engine::Button>& b) {
    return b ? b->gameObject().getComponent<engine::RectTransform>() : nullptr;
}
// Where a rectangle's pivot sits on its canvas, in canvas units.
float canvasX(const engine::RectTransform& rt) {
    // With x 100, width 80 and pivot 0.5 the result is 140. Using canvas positions lets the marker
    // and the buttons be compared even under different parents.
    const engine::UiRect r = rt.canvasRect();
    return r.x + r.w * rt.pivot.x;
}
} // namespace

void ScrollRectSnap_CS::reflect(engine::Fields& f) {
    f("panel", panel);
    f("bttn", bttn);
    f("center", center);
    f.handler("StartDrag", &ScrollRectSnap_CS::StartDrag);
    f.handler("EndDrag", &ScrollRectSnap_CS::EndDrag);
    f.handler("LerpToBttn", &ScrollRectSnap_CS::LerpToBttn);
}

void ScrollRectSnap_CS::start() {
    if (!panel || !center || bttn.empty())
        engine::log::info(
            "ScrollRectSnap_CS on {}: no panel, centre marker or buttons; the strip stays where it is",
            gameObject().name());
    distance.assign(bttn.size(), 0.f);
    // The spacing is cut to whole units, so 150.7 becomes 150. With fewer than two usable buttons
    // it stays 0 and the snap target is always 0.
    if (bttn.size() >= 2 && rectOf(bttn[0]) && rectOf(bttn[1]))
        bttnDistance = static_cast<int>(
            std::abs(rectOf(bttn[1])->anchoredPosition.x - rectOf(bttn[0])->anchoredPosition.x));
    engine::log::info("{}", bttnDistance);
}

void ScrollRectSnap_CS::update() {
    if (!panel || !center || bttn.empty()) return;
    // The button list can change size after start, and the loops below index both lists together.
    if (distance.size() != bttn.size()) distance.assign(bttn.size(), 0.f);
    const float cx = canvasX(*center);
    float smallest = std::numeric_limits<float>::max();
    for (size_t i = 0; i < bttn.size(); ++i) {
        engine::RectTransform* rt = rectOf(bttn[i]);
        // A button without a rectangle gets the largest float, so it loses to any measurable one.
        // The factor 100 scales all distances alike and does not affect the choice.
        distance[i] = rt ? std::abs(cx - canvasX(*rt)) * 100.f : std::numeric_limits<float>::max();
        smallest = std::min(smallest, distance[i]);
    }
    // Exact comparison works because smallest was copied from these same values. On a tie the
    // later button wins.
    for (size_t i = 0; i < bttn.size(); ++i)
        if (distance[i] == smallest) minButtonNum = static_cast<int>(i);
    // Button 2 at spacing 300 gives -600: the panel moves left to bring a button on its right to
    // the centre.
    if (!dragging) LerpToBttn(static_cast<float>(-minButtonNum * bttnDistance));
}

void ScrollRectSnap_CS::LerpToBttn(float position) {
    if (!panel) return;
    // Capped at 1 so that a frame longer than 0.1 seconds lands on the target.
    const float t = std::min(10.f * engine::Time::unscaledDeltaTime, 1.f);
    panel->anchoredPosition.x = engine::lerpf(panel->anchoredPosition.x, position, t);
}

void ScrollRectSnap_CS::StartDrag() {
    dragging = true;
}

void ScrollRectSnap_CS::EndDrag() {
    dragging = false;
}
