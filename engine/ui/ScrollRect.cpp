/*
 * Moves a content rectangle under a pointer drag and keeps it moving after release. The drag
 * callbacks set the position straight from the pointer, while lateUpdate measures the speed during
 * a drag and, once it has ended, glides or springs the content on from that speed. Both ask
 * boundsOffset how far the content lies outside the view. They share m_run, whose dragging flag
 * decides which of them may write the position; drag events count only after onBeginDrag has set
 * it.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The numbers must match the order of the values in ScrollMovementType.
template <> const EnumInfo& enumInfo<ScrollMovementType>() {
    static const EnumInfo info{{{"unrestricted", 0}, {"elastic", 1}, {"clamped", 2}}};
    return info;
}

void ScrollRect::reflect(Fields& f) {
    f("content", content);
    f("viewport", viewport);
    f("horizontal", horizontal);
    f("vertical", vertical);
    f("movementType", movementType);
    f("elasticity", elasticity);
    f("inertia", inertia);
    f("decelerationRate", decelerationRate);
    f("onBeginDrag", onBeginDragEvent);
    f("onDrag", onDragEvent);
    f("onEndDrag", onEndDragEvent);
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return getComponent<RectTransform>();
}

// Gives a correction per axis, zero when in bounds. With a view from 0 to 100 and a content 300
// wide, a left edge at 20 gives -20, and one at -250 (right edge at 50) gives 50. An axis that is
// switched off reports zero.
Vec2 ScrollRect::boundsOffset(Vec2 delta) const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v || movementType == ScrollMovementType::Unrestricted) return {};
    // Both rectangles in canvas space; `delta` is a move the content is about to make.
    const UiRect vr = v->canvasRect();
    UiRect cr = c->canvasRect();
    cr.x += delta.x;
    cr.y += delta.y;
    auto axis = [](float cmin, float csize, float vmin, float vsize, float pivot) {
        // A content smaller than the view rests at the position its pivot gives it.
        if (csize <= vsize) {
            // A content 60 wide in a view of 100 with pivot 0.5 rests 20 from the view's edge.
            const float target = vmin + (vsize - csize) * pivot;
            return target - cmin;
        }
        if (cmin > vmin) return vmin - cmin;
        if (cmin + csize < vmin + vsize) return (vmin + vsize) - (cmin + csize);
        return 0.f;
    };
    Vec2 off;
    if (horizontal) off.x = axis(cr.x, cr.w, vr.x, vr.w, c->pivot.x);
    if (vertical) off.y = axis(cr.y, cr.h, vr.y, vr.h, c->pivot.y);
    return off;
}

void ScrollRect::onBeginDrag(const PointerEventData&) {
    if (!isActiveAndEnabled()) return;
    m_run->dragging = true;
    m_run->velocity = {};
    m_run->pointerTravel = {};
    if (RectTransform* c = content.get()) m_run->contentStart = c->anchoredPosition;
    onBeginDragEvent.invoke();
}

void ScrollRect::onDrag(const PointerEventData& e) {
    if (!m_run->dragging) return;
    RectTransform* c = content.get();
    if (c) {
        // Pointer travel in the content's parent units (canvas units over the parents' scale).
        Vec2 d = e.canvasDelta();
        if (RectTransform* p = parentRectTransform(c->gameObject())) {
            const RectTransform::Mapping m = p->mapping();
            if (m.scale.x != 0) d.x /= m.scale.x;
            if (m.scale.y != 0) d.y /= m.scale.y;
        }
        m_run->pointerTravel += d;
        // The position is rebuilt from the start of the drag and the raw travel, so the edge
        // resistance applied below does not build up from one event to the next.
        Vec2 pos = m_run->contentStart + m_run->pointerTravel;
        if (!horizontal) pos.x = c->anchoredPosition.x;
        if (!vertical) pos.y = c->anchoredPosition.y;
        const Vec2 move = pos - c->anchoredPosition;
        const Vec2 off = boundsOffset(move);
        if (movementType == ScrollMovementType::Clamped) {
            pos += off;
        } else if (movementType == ScrollMovementType::Elastic) {
            // Pulled past the edge the content follows less and less.
            RectTransform* v = viewRect();
            const Vec2 vs = v ? v->size() : Vec2{1, 1};
            auto rubber = [](float overStretch, float viewSize) {
                if (viewSize <= 0) return 0.f;
                // Approaches viewSize without reaching it: pulled 100 past the edge of a 550 view,
                // 1 - 1 / 1.1 of 550 shows as 50.
                return (1.f - 1.f / (std::abs(overStretch) * 0.55f / viewSize + 1.f)) * viewSize *
                       (overStretch < 0 ? -1.f : 1.f);
            };
            if (off.x != 0) pos.x = pos.x + off.x - rubber(off.x, vs.x);
            if (off.y != 0) pos.y = pos.y + off.y - rubber(off.y, vs.y);
        }
        c->anchoredPosition = pos;
    }
    onDragEvent.invoke();
}

void ScrollRect::onEndDrag(const PointerEventData&) {
    if (!m_run->dragging) return;
    // The velocity is left in place for lateUpdate to glide on with.
    m_run->dragging = false;
    onEndDragEvent.invoke();
}

void ScrollRect::onDisable() {
    m_run->dragging = false;
    m_run->velocity = {};
    m_run->hasPrev = false;
}

void ScrollRect::lateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime;
    Vec2 pos = c->anchoredPosition;
    if (!m_run->dragging && dt > 0) {
        const Vec2 off = boundsOffset({});
        Vec2 v = m_run->velocity;
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? pos.x : pos.y;
            float& vel = axis == 0 ? v.x : v.y;
            const float o = axis == 0 ? off.x : off.y;
            if (movementType == ScrollMovementType::Elastic && o != 0) {
                // Critically damped spring back into the bounds.
                const float target = p + o;
                const float smooth = std::max(elasticity, 1e-4f);
                const float omega = 2.f / smooth;
                const float x = omega * dt;
                // Approximates exp(-x), which keeps the spring stable over long frames. With
                // elasticity 0.1 and dt 0.02, omega is 20, x is 0.4 and expo about 0.67, so a
                // content at rest 100 out of bounds moves to about 94.
                const float expo = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
                const float change = p - target;
                const float temp = (vel + omega * change) * dt;
                vel = (vel - omega * temp) * expo;
                p = target + (change + temp) * expo;
                if (std::abs(p - target) < 0.01f) {
                    p = target;
                    vel = 0;
                }
            } else if (inertia) {
                // Raising to the power of dt makes the slowing independent of the frame rate: at
                // 0.135, half a second leaves about 37% of the speed.
                vel *= std::pow(clampf(decelerationRate, 0.f, 1.f), dt);
                if (std::abs(vel) < 1.f) vel = 0;
                p += vel * dt;
            } else {
                vel = 0;
            }
        }
        if (!horizontal) v.x = 0;
        if (!vertical) v.y = 0;
        m_run->velocity = v;
        if (movementType == ScrollMovementType::Clamped) {
            // boundsOffset reads the content's own rectangle, so the new position is written first
            // and corrected afterwards. An axis that needed correcting has hit the edge and loses
            // its speed.
            c->anchoredPosition = pos;
            const Vec2 o2 = boundsOffset({});
            pos += o2;
            if (o2.x != 0) m_run->velocity.x = 0;
            if (o2.y != 0) m_run->velocity.y = 0;
        }
        c->anchoredPosition = pos;
    }
    if (m_run->dragging && inertia && dt > 0 && m_run->hasPrev) {
        // Smoothed drag velocity, carried on when the drag ends.
        const Vec2 newV = (c->anchoredPosition - m_run->prevPosition) / dt;
        // A frame of 0.02 s takes in a fifth of the new speed, one of 0.1 s or more takes it
        // whole. Holding still before release lets the speed die away, so the content is not
        // flung.
        m_run->velocity = {lerpf(m_run->velocity.x, newV.x, std::min(1.f, dt * 10.f)),
                           lerpf(m_run->velocity.y, newV.y, std::min(1.f, dt * 10.f))};
    }
    m_run->prevPosition = c->anchoredPosition;
    m_run->hasPrev = true;
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::ScrollRect)
