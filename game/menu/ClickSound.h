#pragma once
// Plays the click of `source` whenever any button below it is clicked. The source lives with
// the menu's other sounds, so the sound switch of the options mutes it too.
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

class ClickSound : public engine::Component {
    ENGINE_COMPONENT(ClickSound)
public:
    engine::Ref<engine::AudioSource> source;

    void reflect(engine::Fields& f) override;
    void awake() override;
    int clicks() const { return m_clicks; }

private:
    int m_clicks = 0;
};
