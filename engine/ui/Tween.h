#pragma once
// Tweens one property of its object from `from` to `to` over `duration` seconds (after `delay`):
// the alpha of the object's CanvasGroup (or else its Graphic), or the uniform scale of its
// Transform. With playAutomatically a tween runs whenever its component is enabled; otherwise
// it waits for playForward/playReverse. When a Once tween ends it applies `to`, disables itself
// and invokes onFinished. Loop starts over, PingPong goes back and forth.
// Real time by default (ignoreTimeScale), so tweens run in a paused game.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/RuntimeState.h"

namespace engine {

enum class TweenProperty { Alpha, Scale };
enum class TweenStyle { Once, Loop, PingPong };
enum class TweenEase { Linear, EaseIn, EaseOut, EaseInOut };
template <> const EnumInfo& enumInfo<TweenProperty>();
template <> const EnumInfo& enumInfo<TweenStyle>();
template <> const EnumInfo& enumInfo<TweenEase>();

class Tween : public Component {
    ENGINE_COMPONENT(Tween)
public:
    void reflect(Fields& f) override;

    TweenProperty property = TweenProperty::Alpha;
    float from = 0.f;
    float to = 1.f;
    float duration = 1.f;
    float delay = 0.f;
    TweenStyle style = TweenStyle::Once;
    TweenEase ease = TweenEase::Linear;
    bool ignoreTimeScale = true;
    bool playAutomatically = true;
    Event onFinished;

    /// Back to the start: `from` is applied at once and the clock restarts.
    void reset();
    /// Runs forward from where it is (enables the component).
    void playForward();
    /// Runs backward towards `from` (enables the component).
    void playReverse();
    /// The current eased value.
    float value() const;
    /// Seconds into the tween (delay included).
    float elapsed() const { return m_run->elapsed; }
    bool isForward() const { return m_run->forward; }
    bool isPlaying() const { return m_run->playing; }

    void onEnable() override;
    void update() override;

    /// Advances by `dt` seconds and applies the value (update() calls it with the frame time).
    void advance(float dt);

private:
    void apply(float v);
    struct Run {
        float elapsed = 0.f; ///< time since start, delay included
        float factor = 0.f;  ///< 0..1 position in the tween
        bool forward = true;
        bool playing = false;
    };
    RuntimeState<Run> m_run;
};

} // namespace engine
