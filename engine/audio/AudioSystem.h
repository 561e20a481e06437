#pragma once
// Hooks the audio backend's clock into the frame: add one to the engine with addSystem().
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSystem final : public EngineSystem {
public:
    /// At the start of each frame, tells the current backend the frame's real time.
    void pollInput() override { syncAudioClock(); }
};

} // namespace engine
