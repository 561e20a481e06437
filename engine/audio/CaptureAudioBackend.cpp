/*
 * Mixes playing voices into memory, driven by the clock passed to update(). Each update works out
 * how many frames are due, sums the unpaused voices into a scratch chunk, runs the limiter over it
 * and appends what still fits to the track. Voices therefore move only in update(), and the first
 * call merely fixes time zero. writeWav() turns the kept track into a 16-bit file.
 */
#include "engine/audio/CaptureAudioBackend.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace engine {

CaptureAudioBackend::CaptureAudioBackend(double maxSeconds)
    : m_maxFrames(static_cast<size_t>(std::max(0.0, maxSeconds) * AudioClip::kSampleRate)) {}

VoiceId CaptureAudioBackend::play(const AudioClipPtr& clip, float volume, bool loop) {
    // An empty clip must never become a voice: when looping, update() would take fmod by zero and
    // index with the resulting NaN.
    if (!clip || clip->frames() == 0) return 0;
    Voice v;
    v.id = newVoiceId();
    v.clip = clip;
    v.volume = std::clamp(volume, 0.f, 1.f);
    v.loop = loop;
    return m_voices.add(std::move(v)).id;
}

void CaptureAudioBackend::stop(VoiceId voice) {
    m_voices.stop(voice);
}
void CaptureAudioBackend::pause(VoiceId voice) {
    m_voices.pause(voice);
}
void CaptureAudioBackend::resume(VoiceId voice) {
    m_voices.resume(voice);
}
void CaptureAudioBackend::setVolume(VoiceId voice, float volume) {
    m_voices.setVolume(voice, volume);
}
VoiceState CaptureAudioBackend::state(VoiceId voice) const {
    return m_voices.state(voice);
}
void CaptureAudioBackend::stopAll() {
    m_voices.clear();
}

bool CaptureAudioBackend::finished(const Voice& v) {
    return !v.loop && v.frame >= static_cast<double>(v.clip->frames());
}

void CaptureAudioBackend::update(double realSeconds) {
    if (!m_start) {
        m_start = realSeconds;
        return;
    }
    const double since = std::max(0.0, realSeconds - *m_start);
    // Counted from the start, not from the last update, so rounding never adds up: ten updates 1
    // ms apart end at 441 frames, where rounding each to 44 would give 440.
    const size_t target = static_cast<size_t>(std::llround(since * AudioClip::kSampleRate));
    if (target <= m_mixedFrames) return;
    const size_t frames = target - m_mixedFrames;
    m_chunk.assign(frames * 2, 0.f);
    float* out = m_chunk.data();
    for (Voice& v : m_voices.voices()) {
        if (v.paused) continue;
        const AudioClip& c = *v.clip;
        const auto s = c.samples();
        const double total = static_cast<double>(c.frames());
        // Clip frames per output frame: a 22050 Hz clip steps by 0.5, so each of its frames is
        // used twice, without interpolation.
        const double step = static_cast<double>(c.sampleRate()) / AudioClip::kSampleRate;
        const size_t ch = static_cast<size_t>(c.channels());
        for (size_t i = 0; i < frames; ++i) {
            if (v.frame >= total) {
                if (!v.loop) break;
                // Keeps the fraction past the end, so loops stay in time: 100.5 in a 100-frame
                // clip becomes 0.5.
                v.frame = std::fmod(v.frame, total);
            }
            const size_t k = static_cast<size_t>(v.frame);
            // For mono, ch - 1 is 0, so both sides read the same sample.
            const float l = s[k * ch], r = s[k * ch + ch - 1];
            out[2 * i] += l * v.volume;
            out[2 * i + 1] += r * v.volume;
            v.frame += step;
        }
    }
    // Runs on the whole chunk before any trimming, so clipping is still counted once the track is
    // full.
    m_limiter.process(out, frames, 2);
    m_mixedFrames += frames;

    const size_t have = m_track.size() / 2;
    // The comparison guards the unsigned subtraction. With a limit of 1000 frames, 900 kept and
    // 300 new, room is 100 and the last 200 are dropped.
    const size_t room = m_maxFrames > have ? m_maxFrames - have : 0;
    if (frames > room && !m_full) {
        if (m_maxFrames > 0) log::warn("audio capture: the recording is full; later sound is not kept");
        m_full = true;
    }
    const size_t keep = std::min(frames, room);
    m_track.insert(m_track.end(), m_chunk.begin(), m_chunk.begin() + static_cast<std::ptrdiff_t>(keep * 2));
    m_voices.dropFinished();
}

bool CaptureAudioBackend::writeWav(const std::filesystem::path& path, std::string* error) const {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    auto fail = [&](const char* what) {
        if (error) *error = path.string() + ": " + what;
        return false;
    };
    if (!f) return fail("cannot be opened for writing");
    const uint32_t dataBytes = static_cast<uint32_t>(m_track.size() * 2);
    auto u32 = [&](uint32_t v) {
        const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
        f.write(b, 4);
    };
    auto u16 = [&](uint16_t v) {
        const char b[2] = {char(v & 0xff), char(v >> 8)};
        f.write(b, 2);
    };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(2);
    u32(AudioClip::kSampleRate);
    u32(AudioClip::kSampleRate * 4);
    u16(4);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (float x : m_track) {
        // Loud overlaps are clipped here, as a device would.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(x, -1.f, 1.f) * 32767.f));
        u16(static_cast<uint16_t>(v));
    }
    // Buffered bytes may fail only when they reach the disk, so flush before testing the stream.
    f.flush();
    if (!f) return fail("could not be written completely");
    return true;
}

} // namespace engine
