/*
 * Plays clips through SDL_mixer, with one slot in `channels` for each mixer channel. play()
 * converts a clip to the device's format once, caches the chunk, picks a free channel and ties a
 * new voice id to it; later calls find the channel by that id. update() must be called regularly,
 * since it clears the slots of ended voices and frees chunks that nothing needs any more. The mix
 * passes through the limiter on SDL's sound thread, which shares just the clipped count with the
 * rest.
 */
#include "engine/audio/SdlMixerBackend.h"

#include "engine/audio/MasterLimiter.h"
#include "engine/audio/SdlAudioConvert.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <vector>

namespace engine {
namespace {
// SDL_mixer has one device state for the whole process, so a second backend must not open while
// this is set; close() clears it.
bool g_mixerInUse = false;

// Maps 0..1 to SDL_mixer's 0..128, so 0.5 becomes 64.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }
} // namespace

struct SdlMixerBackend::Impl {
    struct Converted {
        AudioClipPtr clip; // keeps the samples' owner alive while the chunk exists
        // Mix_QuickLoad_RAW does not copy, so the chunk points into this buffer, which must stay
        // unchanged until the chunk is freed.
        std::vector<uint8_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    // The index in `channels` is the mixer's channel number, and an id of 0 marks a free slot.
    struct Channel {
        VoiceId id = 0;
        bool paused = false;
        // Compared by address in update() and not owning: the cache entry keeps the clip alive.
        const AudioClip* clip = nullptr;
    };

    bool open = false;
    bool ownsSdlAudio = false;
    std::string error;
    int freq = 0;
    Uint16 format = 0;
    int deviceChannels = 0;
    // Channels 0 to loopChannels - 1 are kept for looping voices.
    int loopChannels = 0;
    std::vector<Channel> channels;
    std::map<const AudioClip*, Converted> converted;
    // Touched by the sound thread only, while the device is open.
    MasterLimiter limiter{AudioClip::kSampleRate};
    std::atomic<uint64_t> clipped{0};

    /// SDL_mixer's post-mix hook: the whole mix of one device buffer, in the device's format.
    static void postMix(void* self, Uint8* stream, int len) {
        Impl& m = *static_cast<Impl*>(self);
        if (m.format != AUDIO_F32SYS || m.deviceChannels <= 0 || len <= 0) return;
        // For example, 4096 bytes of stereo float are 4096 / 4 / 2 = 512 frames.
        const size_t frames = static_cast<size_t>(len) / sizeof(float) / static_cast<size_t>(m.deviceChannels);
        m.limiter.process(reinterpret_cast<float*>(stream), frames, m.deviceChannels);
        m.clipped.store(m.limiter.clippedSamples(), std::memory_order_relaxed);
    }

    int find(VoiceId id) const {
        // Without this test the id 0 would match the first free slot.
        if (id == 0) return -1;
        for (size_t i = 0; i < channels.size(); ++i)
            if (channels[i].id == id) return static_cast<int>(i);
        return -1;
    }

    // A paused voice keeps its channel, so a new sound cannot take it before it resumes.
    bool busy(int ch) const { return channels[static_cast<size_t>(ch)].paused || Mix_Playing(ch) != 0; }

    int freeChannel(bool loop) const {
        const int n = static_cast<int>(channels.size());
        // Looping voices prefer their own channels; one-shots never use them.
        if (loop)
            for (int i = 0; i < loopChannels; ++i)
                if (!busy(i)) return i;
        // Loops also end up here once their own channels are full.
        for (int i = loopChannels; i < n; ++i)
            if (!busy(i)) return i;
        return -1;
    }

    // Keyed by the clip's address, which cannot be reused while the entry holds the clip. A failed
    // conversion is not cached, so the next play() tries again.
    Mix_Chunk* chunkFor(const AudioClipPtr& clip) {
        auto it = converted.find(clip.get());
        if (it != converted.end()) return it->second.chunk;
        std::string problem;
        Converted c;
        c.clip = clip;
        c.pcm = sdlaudio::fromFloat(clip->samples().data(), clip->samples().size(), clip->channels(),
                                    clip->sampleRate(), format, deviceChannels, freq, problem);
        if (!problem.empty() || c.pcm.empty()) {
            log::error("audio: cannot prepare clip '{}' for the sound device: {}", clip->name(),
                       problem.empty() ? "no samples" : problem);
            return nullptr;
        }
        c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
        if (!c.chunk) {
            log::error("audio: cannot prepare clip '{}' for the sound device: {}", clip->name(), Mix_GetError());
            return nullptr;
        }
        Mix_Chunk* chunk = c.chunk;
        // Moving the entry hands over the vector's buffer without relocating it, so the chunk's
        // pointer stays valid.
        converted.emplace(clip.get(), std::move(c));
        return chunk;
    }

    void close() {
        if (!open) return;
        // Order matters: channels stop and the hook is removed before the chunks go, and chunks
        // are freed before clear() releases the samples they point to.
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
        for (auto& [key, c] : converted) Mix_FreeChunk(c.chunk);
        converted.clear();
        channels.clear();
        Mix_CloseAudio();
        if (ownsSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSdlAudio = false;
        open = false;
        g_mixerInUse = false;
    }
};

SdlMixerBackend::SdlMixerBackend() : m_impl(std::make_unique<Impl>()) {}

SdlMixerBackend::~SdlMixerBackend() { m_impl->close(); }

bool SdlMixerBackend::isOpen() const { return m_impl->open; }

const std::string& SdlMixerBackend::lastError() const { return m_impl->error; }

bool SdlMixerBackend::open(const Options& options) {
    Impl& m = *m_impl;
    if (m.open) return true;
    if (g_mixerInUse) {
        m.error = "another sound output is already open";
        return false;
    }
    // The driver can be chosen only before SDL's audio starts. The hint is reset right after the
    // start, so it does not affect later ones.
    const bool chooseDriver = !options.driver.empty() && SDL_WasInit(SDL_INIT_AUDIO) == 0;
    if (chooseDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver.c_str(), SDL_HINT_OVERRIDE);
    const bool sdlOk = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (chooseDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!sdlOk) {
        m.error = std::string("SDL audio could not start: ") + SDL_GetError();
        return false;
    }
    // Float mixing: SDL converts to whatever the device takes after the limiter has run.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_F32SYS, 2, std::max(64, options.bufferFrames), nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        m.error = std::string("the sound device could not be opened: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device may have changed the rate and channel count, so the values in effect are read
    // back; conversion and limiter depend on them.
    Mix_QuerySpec(&m.freq, &m.format, &m.deviceChannels);
    // Set up before the hook is installed, because from then on the sound thread uses the limiter.
    m.limiter = MasterLimiter(m.freq);
    m.clipped.store(0, std::memory_order_relaxed);
    Mix_SetPostMix(&Impl::postMix, &m);
    const int total = std::max(1, options.channels);
    Mix_AllocateChannels(total);
    // Leaves at least one channel for one-shots: asking for 8 loop channels out of 8 gives 7.
    m.loopChannels = std::clamp(options.loopChannels, 0, total - 1);
    Mix_ReserveChannels(m.loopChannels);
    m.channels.assign(static_cast<size_t>(total), {});
    m.ownsSdlAudio = true;
    m.open = true;
    m.error.clear();
    g_mixerInUse = true;
    log::info("audio: sound device open ({} Hz, {} channels, driver '{}')", m.freq, m.deviceChannels,
              SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    return true;
}

VoiceId SdlMixerBackend::play(const AudioClipPtr& clip, float volume, bool loop) {
    Impl& m = *m_impl;
    if (!m.open || !clip) return 0;
    Mix_Chunk* chunk = m.chunkFor(clip);
    if (!chunk) return 0;
    int ch = m.freeChannel(loop);
    if (ch < 0) {
        log::debug("audio: no free channel for '{}'", clip->name());
        return 0;
    }
    // Set before the start, so the first buffer does not play at the volume of the channel's
    // previous voice.
    Mix_Volume(ch, mixVolume(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        log::debug("audio: cannot play '{}': {}", clip->name(), Mix_GetError());
        return 0;
    }
    VoiceId id = newVoiceId();
    m.channels[static_cast<size_t>(ch)] = {id, false, clip.get()};
    return id;
}

void SdlMixerBackend::stop(VoiceId voice) {
    int ch = m_impl->find(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    m_impl->channels[static_cast<size_t>(ch)] = {};
}

void SdlMixerBackend::pause(VoiceId voice) {
    int ch = m_impl->find(voice);
    // An ended voice must not be marked paused, or busy() would hold its channel until someone
    // resumed or stopped it.
    if (ch < 0 || !Mix_Playing(ch)) return;
    Mix_Pause(ch);
    m_impl->channels[static_cast<size_t>(ch)].paused = true;
}

void SdlMixerBackend::resume(VoiceId voice) {
    int ch = m_impl->find(voice);
    if (ch < 0) return;
    Mix_Resume(ch);
    m_impl->channels[static_cast<size_t>(ch)].paused = false;
}

void SdlMixerBackend::setVolume(VoiceId voice, float volume) {
    int ch = m_impl->find(voice);
    if (ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

VoiceState SdlMixerBackend::state(VoiceId voice) const {
    int ch = m_impl->find(voice);
    if (ch < 0) return VoiceState::Stopped;
    if (m_impl->channels[static_cast<size_t>(ch)].paused) return VoiceState::Paused;
    // An ended voice keeps its id until the next update(), so the mixer is asked whether it still
    // sounds.
    return Mix_Playing(ch) ? VoiceState::Playing : VoiceState::Stopped;
}

void SdlMixerBackend::stopAll() {
    if (!m_impl->open) return;
    Mix_HaltChannel(-1);
    for (auto& c : m_impl->channels) c = {};
}

void SdlMixerBackend::update(double) {
    Impl& m = *m_impl;
    if (!m.open) return;
    // Slots are cleared first, so a clip whose last voice has just ended can lose its chunk in the
    // same call.
    for (size_t i = 0; i < m.channels.size(); ++i)
        if (m.channels[i].id != 0 && !m.busy(static_cast<int>(i))) m.channels[i] = {};
    for (auto it = m.converted.begin(); it != m.converted.end();) {
        // A count of 1 means the cache is the sole owner. The channel check still matters then,
        // because a voice may be playing a clip its caller has let go.
        bool inUse = it->second.clip.use_count() > 1 ||
                     std::any_of(m.channels.begin(), m.channels.end(),
                                 [&](const Impl::Channel& c) { return c.clip == it->first; });
        if (inUse) {
            ++it;
        } else {
            // Freed before the erase, which destroys the samples the chunk points to.
            Mix_FreeChunk(it->second.chunk);
            it = m.converted.erase(it);
        }
    }
}

// Reads the copy published after each mixed buffer, so the limiter itself is not touched from this
// thread.
uint64_t SdlMixerBackend::clippedSamples() const { return m_impl->clipped.load(std::memory_order_relaxed); }

} // namespace engine
