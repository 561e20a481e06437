/*
 * Turns a clock into a 0..1 factor, eases it and writes the result to the object. The play
 * functions only set direction, clock and flags; update then feeds frame time to advance, which
 * computes the factor and applies it. The clock always counts upwards, and running backwards only
 * mirrors the factor.
 */
#include "engine/ui/Tween.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiTargets.h"

#include <cmath>

namespace engine {

template <> const EnumInfo& enumInfo<TweenProperty>() {
    static const EnumInfo info{{{"alpha", 0}, {"scale", 1}}};
    return info;
}
template <> const EnumInfo& enumInfo<TweenStyle>() {
    static const EnumInfo info{{{"once", 0}, {"loop", 1}, {"pingPong", 2}}};
    return info;
}
template <> const EnumInfo& enumInfo<TweenEase>() {
    static const EnumInfo info{{{"linear", 0}, {"easeIn", 1}, {"easeOut", 2}, {"easeInOut", 3}}};
    return info;
}

void Tween::reflect(Fields& f) {
    f("property", property);
    f("from", from);
    f("to", to);
    f("duration", duration);
    f("delay", delay);
    f("style", style);
    f("ease", ease);
    f("ignoreTimeScale", ignoreTimeScale);
    f("playAutomatically", playAutomatically);
    f("onFinished", onFinished);
    f.handler("reset", &Tween::reset);
    f.handler("playForward", &Tween::playForward);
    f.handler("playReverse", &Tween::playReverse);
}

namespace {
float eased(TweenEase e, float t) {
    switch (e) {
    case TweenEase::EaseIn:
        return t * t;
    case TweenEase::EaseOut:
        return 1.f - (1.f - t) * (1.f - t);
    case TweenEase::EaseInOut:
        // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
    case TweenEase::Linear:
        break;
    }
    return t;
}
} // namespace

float Tween::value() const {
    return lerpf(from, to, eased(ease, m_run->factor));
}

void Tween::apply(float v) {
    if (!hasGameObject()) return;
    if (property == TweenProperty::Alpha) {
        setUiAlpha(gameObject(), v);
    } else {
        const Vec3 s = transform().localScale();
        transform().setLocalScale({v, v, s.z});
    }
}

// Leaves the playing flag and the enabled state alone, so a finished tween stays stopped until it
// is played again.
void Tween::reset() {
    m_run->elapsed = 0.f;
    m_run->forward = true;
    m_run->factor = 0.f;
    apply(value());
}

void Tween::playForward() {
    if (!m_run->forward) m_run->elapsed = delay + m_run->factor * duration; // turn around where it is
    m_run->forward = true;
    if (m_run->factor >= 1.f && style == TweenStyle::Once) {
        m_run->factor = 0.f;
        m_run->elapsed = 0.f;
    }
    m_run->playing = true;
    setEnabled(true);
}

void Tween::playReverse() {
    // Picks the clock reading whose mirrored factor equals the present one, so the value does not
    // jump. With delay 0.5, duration 2 and factor 0.25 the clock becomes 2.0; advance then gets t
    // = 0.75 and a factor of 0.25 again.
    if (m_run->forward) m_run->elapsed = delay + (1.f - m_run->factor) * duration;
    m_run->forward = false;
    if (m_run->factor <= 0.f && style == TweenStyle::Once) {
        m_run->factor = 1.f;
        // A restart in reverse skips the delay, whereas playForward restarts at 0 and waits for
        // it.
        m_run->elapsed = delay;
    }
    m_run->playing = true;
    setEnabled(true);
}

void Tween::onEnable() {
    if (playAutomatically) m_run->playing = true;
}

void Tween::update() {
    if (m_run->playing) advance(ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime);
}

void Tween::advance(float dt) {
    if (dt < 0) dt = 0;
    m_run->elapsed += dt;
    // Nothing is applied during the delay; the object keeps the value it had.
    if (m_run->elapsed < delay) return;
    const float run = m_run->elapsed - delay;
    float t = duration > 0 ? run / duration : 1.f;
    bool finished = false;
    if (style == TweenStyle::Once) {
        if (t >= 1.f) {
            t = 1.f;
            finished = true;
        }
    } else if (style == TweenStyle::Loop) {
        t = t - std::floor(t);
    } else {
        // One cycle is two durations, there and back: t = 1.5 gives 0.5 on the way back.
        const float cycle = std::fmod(t, 2.f);
        t = cycle <= 1.f ? cycle : 2.f - cycle;
    }
    m_run->factor = m_run->forward ? t : 1.f - t;
    apply(value());
    if (finished) {
        // Stopped before the listeners run, so one of them can call playForward or playReverse
        // without being undone here.
        m_run->playing = false;
        setEnabled(false);
        onFinished.invoke();
    }
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Tween)
