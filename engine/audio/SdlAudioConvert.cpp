/*
 * Converts whole sample buffers between formats, channel counts and rates by running them through
 * a temporary SDL audio stream. toFloat() and fromFloat() both go through convert(), with
 * native-endian float as the fixed side. On failure the result is empty and the reason is put in
 * problem, which is otherwise left untouched, so callers should pass it in empty.
 */
#include "engine/audio/SdlAudioConvert.h"

#include <SDL.h>

#include <algorithm>

namespace engine::sdlaudio {
namespace {

std::vector<uint8_t> convert(SDL_AudioFormat inFormat, int inChannels, int inRate, const void* data, size_t length,
                             SDL_AudioFormat outFormat, int outChannels, int outRate, std::string& problem) {
    std::vector<uint8_t> out;
    SDL_AudioStream* stream = SDL_NewAudioStream(inFormat, static_cast<Uint8>(inChannels), inRate, outFormat,
                                                 static_cast<Uint8>(outChannels), outRate);
    if (!stream) {
        problem = std::string("cannot convert its sample format (") + SDL_GetError() + ")";
        return out;
    }
    // The resampler keeps back the last few hundred frames even after a flush, so silence is
    // fed after the samples and the result is cut to the length the rates call for.
    const size_t inFrameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(inFormat) / 8 * inChannels);
    const size_t outFrameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(outFormat) / 8 * outChannels);
    // Whole frames only: leftover bytes at the end of the input are not fed to the stream.
    const size_t inFrames = length / inFrameBytes;
    // Adding half the input rate rounds to the nearest frame: 1000 frames from 48000 to 44100 Hz
    // make 918.75, so 919. The 64-bit product keeps long clips from overflowing.
    const size_t outFrames = static_cast<size_t>((static_cast<uint64_t>(inFrames) * static_cast<uint64_t>(outRate) +
                                                  static_cast<uint64_t>(inRate) / 2) /
                                                 static_cast<uint64_t>(inRate));
    std::vector<uint8_t> padding(inRate == outRate ? 0 : 4096 * inFrameBytes, 0);
    // Unsigned 8-bit samples rest at 0x80; zeros would be a full negative swing and be heard in
    // the resampled end.
    if (SDL_AUDIO_BITSIZE(inFormat) == 8 && !SDL_AUDIO_ISSIGNED(inFormat)) std::fill(padding.begin(), padding.end(), 0x80);
    bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(inFrames * inFrameBytes)) == 0 &&
              (padding.empty() || SDL_AudioStreamPut(stream, padding.data(), static_cast<int>(padding.size())) == 0) &&
              SDL_AudioStreamFlush(stream) == 0;
    if (!ok) {
        problem = std::string("cannot convert its samples (") + SDL_GetError() + ")";
        SDL_FreeAudioStream(stream);
        return out;
    }
    // The buffer grows by what is available and is trimmed to what was delivered. An error or an
    // empty read ends the loop.
    for (int avail; (avail = SDL_AudioStreamAvailable(stream)) > 0;) {
        size_t at = out.size();
        out.resize(at + static_cast<size_t>(avail));
        int got = SDL_AudioStreamGet(stream, out.data() + at, avail);
        out.resize(at + static_cast<size_t>(std::max(got, 0)));
        if (got <= 0) break;
    }
    // This drops the padding's share of the output; it only shortens, never fills up.
    out.resize(std::min(out.size(), outFrames * outFrameBytes));
    SDL_FreeAudioStream(stream);
    return out;
}

} // namespace

std::vector<float> toFloat(uint16_t format, int channels, int rate, const uint8_t* data, uint32_t length,
                           int outChannels, int outRate, std::string& problem) {
    std::vector<uint8_t> bytes =
        convert(format, channels, rate, data, length, AUDIO_F32SYS, outChannels, outRate, problem);
    std::vector<float> out(bytes.size() / sizeof(float));
    if (!out.empty()) SDL_memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
}

std::vector<uint8_t> fromFloat(const float* samples, size_t count, int channels, int rate, uint16_t outFormat,
                               int outChannels, int outRate, std::string& problem) {
    return convert(AUDIO_F32SYS, channels, rate, samples, count * sizeof(float), outFormat, outChannels, outRate,
                   problem);
}

} // namespace engine::sdlaudio
