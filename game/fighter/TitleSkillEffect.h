#pragma once
// On each floating text copy: shows its text for 1 game second (so it waits while the game is
// frozen and lasts longer in slow motion), then switches its object off and rewinds its
// animation, so the next use plays from the start.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Animation;
class WorldText;
} // namespace engine

class TitleSkillEffect : public engine::Component {
    ENGINE_COMPONENT(TitleSkillEffect)
public:
    void reflect(engine::Fields& f) override;
    void update() override;

    engine::Ref<engine::WorldText> txtTitle;
    engine::Ref<engine::Animation> anim;
    /// Put before every text (the coin template shows "+10" for a reward of 10).
    std::string prefix;

    /// Shows `text` and starts its 1-second life.
    void SetText(const std::string& text);

    /// Game seconds of life left (0 when not showing).
    float lifeLeft() const { return m_left; }

private:
    // The life is counted here rather than in a routine, so showing a text allocates nothing.
    float m_left = 0.f;
};
