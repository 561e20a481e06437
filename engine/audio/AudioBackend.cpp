/*
 * Holds the current audio backend and picks one at start-up, falling back to a silent backend
 * whenever no other is set or the device fails to open.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
AudioBackend* g_current = nullptr;

NullAudioBackend& fallback() {
    static NullAudioBackend b;
    return b;
}
} // namespace

VoiceId AudioBackend::newVoiceId() {
    static VoiceId next = 0;
    // Counting up before returning makes the first id 1, which keeps 0 free to mean no voice.
    return ++next;
}

AudioBackend& audioBackend() { return g_current ? *g_current : fallback(); }

void setAudioBackend(AudioBackend* backend) { g_current = backend; }

std::unique_ptr<AudioBackend> createAudioBackend(bool wantDevice) {
    if (wantDevice) {
        auto sdl = std::make_unique<SdlMixerBackend>();
        if (sdl->open()) return sdl;
        log::warn("audio: {}; the game runs without sound", sdl->lastError());
    }
    return std::make_unique<NullAudioBackend>();
}

} // namespace engine
