// Sound files into clips, through SDL (WAV) and SDL_mixer (OGG and the other formats it decodes).
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SdlAudioConvert.h"
#include "engine/core/ContentDir.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace engine {
namespace {

// Looks at the content, so the file's extension plays no part. A file shorter than 12 bytes fails
// the gcount test and is left to SDL_mixer.
bool isWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char head[12] = {};
    in.read(head, sizeof head);
    return in.gcount() == 12 && std::equal(head, head + 4, "RIFF") && std::equal(head + 8, head + 12, "WAVE");
}

/// Opens a mixer for decoding only when none is open yet: on SDL's silent "dummy" driver,
/// so decoding works headless and never grabs a sound card. Closes what it opened.
class DecoderMixer {
public:
    DecoderMixer() {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        // Mix_QuerySpec returns how often the mixer has been opened. If that is not zero, the open
        // mixer is borrowed and both ownership flags stay false, so the destructor leaves it
        // running.
        if (Mix_QuerySpec(&freq, &format, &channels)) {
            m_ok = true;
            return;
        }
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
            // Override priority beats a driver chosen through the environment. The hint is reset
            // right after the init, whether or not it worked, so a later start of SDL audio is not
            // forced onto the dummy driver.
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            bool inited = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            if (!inited) return;
            m_initedSdl = true;
        }
        // On failure m_initedSdl may already be set, so the destructor still shuts down the audio
        // subsystem started above.
        if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_F32SYS, 2, 1024) != 0) return;
        m_openedMixer = true;
        m_ok = true;
    }
    // Undoes the constructor in reverse: the mixer runs on the audio subsystem and has to close
    // first.
    ~DecoderMixer() {
        if (m_openedMixer) Mix_CloseAudio();
        if (m_initedSdl) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    DecoderMixer(const DecoderMixer&) = delete;
    DecoderMixer& operator=(const DecoderMixer&) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
    bool m_initedSdl = false;
    bool m_openedMixer = false;
};

std::string where(const std::filesystem::path& path) { return "audio file '" + path.string() + "': "; }

} // namespace

// Decodes the file by one of two routes, both ending in float samples at AudioClip::kSampleRate
// with one or two channels. On failure it returns nullptr with `error` naming the file; on success
// `error` is left untouched.
AudioClipPtr loadClipFile(const std::filesystem::path& path, const std::string& name, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = where(path) + "no such file";
        return nullptr;
    }
    if (const std::string problem = contentFileProblem(path); !problem.empty()) {
        error = where(path) + problem;
        return nullptr;
    }
    const std::string file = path.string();
    std::vector<float> samples;
    int channels = 0;

    if (isWav(path)) {
        SDL_AudioSpec wavSpec{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(file.c_str(), &wavSpec, &buffer, &length)) {
            error = where(path) + "not a readable WAV file (" + SDL_GetError() + ")";
            return nullptr;
        }
        // Mono stays mono and anything wider becomes stereo, so a 6-channel file gives 2, as
        // AudioClip accepts only 1 or 2.
        channels = wavSpec.channels >= 2 ? 2 : 1;
        std::string problem;
        samples = sdlaudio::toFloat(wavSpec.format, wavSpec.channels, wavSpec.freq, buffer, length, channels,
                                    AudioClip::kSampleRate, problem);
        // The samples are a separate vector by now, so the buffer is freed before the problem
        // check and neither way out leaks it.
        SDL_FreeWAV(buffer);
        if (!problem.empty()) {
            error = where(path) + problem;
            return nullptr;
        }
    } else {
        // Must outlive the chunk: Mix_LoadWAV needs an open mixer, and this one closes at the end
        // of the block, after Mix_FreeChunk.
        DecoderMixer mixer;
        if (!mixer.ok()) {
            error = where(path) + "cannot start the decoder (" + SDL_GetError() + ")";
            return nullptr;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) {
            error = where(path) + "not a sound file SDL_mixer can decode (" + Mix_GetError() + ")";
            return nullptr;
        }
        int freq = 0, deviceChannels = 0;
        Uint16 format = 0;
        // Mix_LoadWAV converts to the open mixer's format, so the chunk has to be read with the
        // mixer's rate, format and channels, not the file's.
        Mix_QuerySpec(&freq, &format, &deviceChannels);
        channels = deviceChannels >= 2 ? 2 : 1;
        std::string problem;
        samples = sdlaudio::toFloat(format, deviceChannels, freq, chunk->abuf, chunk->alen, channels,
                                    AudioClip::kSampleRate, problem);
        Mix_FreeChunk(chunk);
        if (!problem.empty()) {
            error = where(path) + problem;
            return nullptr;
        }
    }
    // Less than one whole frame, such as a single sample for stereo, would make a clip of zero
    // frames.
    if (samples.size() < static_cast<size_t>(channels)) {
        error = where(path) + "contains no audio";
        return nullptr;
    }
    return std::make_shared<const AudioClip>(name, channels, std::move(samples), AudioClip::kSampleRate);
}

} // namespace engine
