/*
 * Hooks the buttons found below this object once, at awake, so a button added later neither plays
 * the sound nor raises the click count.
 */
#include "game/menu/ClickSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"

ENGINE_REGISTER_COMPONENT(ClickSound)

void ClickSound::reflect(engine::Fields& f) {
    f("source", source);
}

void ClickSound::awake() {
    for (engine::Button* b : getComponentsInChildren<engine::Button>(true))
        b->onClick.addListener([this] {
            ++m_clicks;
            if (engine::AudioSource* s = source.get()) s->play();
        });
}
