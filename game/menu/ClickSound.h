#pragma once
// Plays the click clip of its audio source whenever any button below it is clicked.
#include "engine/core/Component.h"

class ClickSound : public engine::Component {
    ENGINE_COMPONENT(ClickSound)
public:
    void awake() override;
    int clicks() const { return m_clicks; }

private:
    int m_clicks = 0;
};
