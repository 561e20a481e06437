#pragma once
// Sample format conversion on SDL's audio streams, shared by the SDL glue files of this folder.
// Formats are SDL_AudioFormat values; this header itself needs no SDL include.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::sdlaudio {

/// Converts `length` bytes of PCM in (format, channels, rate) to interleaved float at
/// (outChannels, outRate). Sets `problem` and returns nothing when SDL cannot convert.
std::vector<float> toFloat(uint16_t format, int channels, int rate, const uint8_t* data, uint32_t length,
                           int outChannels, int outRate, std::string& problem);

/// Converts interleaved float samples at (channels, rate) to bytes in (outFormat, outChannels, outRate).
std::vector<uint8_t> fromFloat(const float* samples, size_t count, int channels, int rate, uint16_t outFormat,
                               int outChannels, int outRate, std::string& problem);

} // namespace engine::sdlaudio
