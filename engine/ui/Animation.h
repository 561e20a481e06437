#pragma once
// A small keyframed clip on a UI element: scale, alpha and position tracks, each a list of keys
// interpolated linearly (times in seconds, ascending). Alpha goes to the object's CanvasGroup
// (or else its Graphic), position to its RectTransform's anchoredPosition (or else the
// Transform's local position), scale to the Transform's local scale.
//
//     "alphaKeys": [[0, 0], [0.2, 1]]            (time, alpha)
//     "scaleKeys": [[0, 0.5, 0.5], [0.2, 1, 1]]  (time, x, y)
//     "positionKeys": [[0, 0, -50], [0.2, 0, 0]] (time, x, y)
//
// The clip plays when enabled if playAutomatically; at its end (length = the last key) it holds
// the last values, stops and invokes onEnd (the clip's end event: content binds helpers such as
// "hide my parent" to it); a looping clip never ends. Real time by default.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/RuntimeState.h"

#include <vector>

namespace engine {

class Animation : public Component {
    ENGINE_COMPONENT(Animation)
public:
    void reflect(Fields& f) override;

    std::vector<Vec2> alphaKeys;
    std::vector<Vec3> scaleKeys;
    std::vector<Vec3> positionKeys;
    bool loop = false;
    bool playAutomatically = true;
    bool ignoreTimeScale = true;
    float speed = 1.f;
    Event onEnd;

    /// Plays from where it is (from the start if it had ended).
    void play();
    /// Goes back to the first frame (applied at once) and plays from there.
    void restart();
    /// Goes back to the first frame (applied at once) without playing. Properties without a
    /// track are left as they are.
    void rebind();
    void stop();
    bool isPlaying() const { return m_run->playing; }
    /// Seconds into the clip.
    float time() const { return m_run->time; }
    /// Length of the clip in seconds (the last key of any track).
    float length() const;
    /// Jumps to `t` seconds and applies the values there.
    void sample(float t);

    void onEnable() override;
    void update() override;
    /// Advances by `dt` seconds (update() calls it with the frame time).
    void advance(float dt);

private:
    struct Run {
        float time = 0.f;
        bool playing = false;
    };
    RuntimeState<Run> m_run;
};

} // namespace engine
