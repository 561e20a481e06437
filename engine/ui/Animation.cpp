/*
 * Moves a UI object's alpha, scale and position along keyframe tracks. The clip time and the
 * playing flag sit in m_run. play() and restart() set the flag and wake the update hook; update()
 * then passes the frame time to advance(), which works out the new time and has sample() store and
 * apply it. Once the flag is cleared, the next update() puts the hook to sleep.
 */
#include "engine/ui/Animation.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiTargets.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Animation::reflect(Fields& f) {
    f("alphaKeys", alphaKeys);
    f("scaleKeys", scaleKeys);
    f("positionKeys", positionKeys);
    f("loop", loop);
    f("playAutomatically", playAutomatically);
    f("ignoreTimeScale", ignoreTimeScale);
    f("speed", speed);
    f("onEnd", onEnd);
    f.handler("play", &Animation::play);
    f.handler("restart", &Animation::restart);
    f.handler("rebind", &Animation::rebind);
    f.handler("stop", &Animation::stop);
}

namespace {
/// Linear interpolation over keys whose first component is the time; before the first key
/// the first value, after the last the last.
template <class K, class V, class Get> V sampleKeys(const std::vector<K>& keys, float t, Get get) {
    // Needs at least one key, so sample() checks for empty tracks first.
    if (keys.size() == 1 || t <= keys.front().x) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].x) {
            const float span = keys[i].x - keys[i - 1].x;
            // With keys (0, 0) and (0.2, 1), t = 0.05 gives u = 0.25 and so the value 0.25.
            const float u = span > 0 ? (t - keys[i - 1].x) / span : 1.f;
            const V a = get(keys[i - 1]), b = get(keys[i]);
            return a + (b - a) * u;
        }
    }
    return get(keys.back());
}
} // namespace

float Animation::length() const {
    float l = 0;
    if (!alphaKeys.empty()) l = std::max(l, alphaKeys.back().x);
    if (!scaleKeys.empty()) l = std::max(l, scaleKeys.back().x);
    if (!positionKeys.empty()) l = std::max(l, positionKeys.back().x);
    return l;
}

void Animation::sample(float t) {
    m_run->time = t;
    if (!hasGameObject()) return;
    GameObject& go = gameObject();
    if (!alphaKeys.empty())
        setUiAlpha(go, sampleKeys<Vec2, float>(alphaKeys, t, [](const Vec2& k) { return k.y; }));
    if (!scaleKeys.empty()) {
        const Vec2 s = sampleKeys<Vec3, Vec2>(scaleKeys, t, [](const Vec3& k) { return Vec2{k.y, k.z}; });
        // Scale keys carry only x and y, so the current z is written back unchanged.
        const Vec3 cur = transform().localScale();
        transform().setLocalScale({s.x, s.y, cur.z});
    }
    if (!positionKeys.empty())
        setUiPosition(go, sampleKeys<Vec3, Vec2>(positionKeys, t, [](const Vec3& k) {
                          return Vec2{k.y, k.z};
                      }));
}

void Animation::play() {
    // Only a finished clip rewinds; one stopped midway resumes from its stored time.
    if (!loop && m_run->time >= length()) m_run->time = 0;
    m_run->playing = true;
    wakeHook(kUpdate);
    sample(m_run->time);
}

void Animation::restart() {
    // rebind() clears the playing flag, so it has to run before the flag is set.
    rebind();
    m_run->playing = true;
    wakeHook(kUpdate);
}

void Animation::rebind() {
    m_run->playing = false;
    sample(0.f);
}

void Animation::stop() {
    m_run->playing = false;
}

void Animation::onEnable() {
    if (playAutomatically) restart();
}

void Animation::update() {
    // A stopped animation has nothing to do until it plays again.
    if (!m_run->playing) {
        sleepHook(kUpdate);
        return;
    }
    advance(ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime);
}

void Animation::advance(float dt) {
    if (!m_run->playing) return;
    const float len = length();
    float t = m_run->time + std::max(0.f, dt) * speed;
    if (loop) {
        // Wrapping keeps the overshoot: t = 1.1 in a 1 s clip continues at 0.1. A zero length
        // would make fmod return NaN.
        if (len > 0) t = std::fmod(t, len);
        sample(t);
        return;
    }
    if (t >= len) {
        sample(len);
        // Cleared before onEnd runs, so a handler that restarts the clip is not overruled
        // afterwards.
        m_run->playing = false;
        onEnd.invoke();
        return;
    }
    sample(t);
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Animation)
