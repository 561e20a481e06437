// Mixing groups over live sources and loose one-shots, and the capture backend's recording.
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CaptureAudioBackend.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace engine {
namespace {

// A clip of one constant sample value, so mixing is plain addition and the mean of a recording
// equals the sum of level times volume over the sounds playing.
AudioClipPtr tone(const char* name, float level, double seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * AudioClip::kSampleRate), level);
    return std::make_shared<const AudioClip>(name, 1, std::move(s));
}

// Runs an engine whose sound is recorded instead of played. The backend is set before the engine
// exists and unset after it is gone, and the mixer is reset on both sides because its volumes and
// mutes are global.
struct Mixer : ::testing::Test {
    CaptureAudioBackend capture;
    AudioSystem clock; // feeds the frame's real time to the backend, as the app does
    std::unique_ptr<Engine> eng;
    void SetUp() override {
        setAudioBackend(&capture);
        audiomixer::reset();
        eng = std::make_unique<Engine>();
        eng->addSystem(&clock);
    }
    void TearDown() override {
        eng->removeSystem(&clock);
        eng.reset();
        audiomixer::reset();
        setAudioBackend(nullptr);
    }
    // The tag decides the mixing group: "MUSIC" goes to Music and "Untagged" to Effects. Sources
    // loop, so a one-second tone is still sounding in the later checks.
    AudioSource& source(const char* tag, AudioClipPtr clip) {
        GameObject& go = eng->activeScene().createObject(tag);
        go.setTag(tag);
        auto& a = go.addComponent<AudioSource>();
        a.setClip(std::move(clip));
        a.setLoop(true);
        return a;
    }
    /// Mean level of the recording's left channel over the last `seconds`.
    double level(double seconds) const {
        const auto& t = capture.track();
        // The track is interleaved stereo, so it has size()/2 frames and the left sample of frame
        // i is at 2 * i. The recording must last at least `seconds`, or the unsigned subtraction
        // below wraps around.
        const size_t n = static_cast<size_t>(seconds * AudioClip::kSampleRate);
        double sum = 0;
        for (size_t i = t.size() / 2 - n; i < t.size() / 2; ++i)
            sum += t[2 * i];
        return sum / static_cast<double>(n);
    }
};

TEST_F(Mixer, GroupSwitchesReachPlayingSourcesByTagAndLaterSoundsToo) {
    AudioSource& music = source("MUSIC", tone("m", 0.2f, 1));
    AudioSource& fx = source("Untagged", tone("e", 0.1f, 1));
    EXPECT_EQ(music.group(), AudioGroup::Music);
    EXPECT_EQ(fx.group(), AudioGroup::Effects);
    music.play();
    fx.play();
    eng->stepRealSeconds(0.5);
    // Both tones at full volume: 0.2 + 0.1. Only the last 0.2 s of each half-second step is
    // measured, which keeps the start of the step out of the mean.
    EXPECT_NEAR(level(0.2), 0.3, 1e-3);

    audiomixer::setMute(AudioGroup::Music, true);
    eng->stepRealSeconds(0.5);
    EXPECT_NEAR(level(0.2), 0.1, 1e-3) << "the playing music went silent at once";
    EXPECT_TRUE(music.isPlaying()) << "muted, not stopped";

    audiomixer::setVolume(AudioGroup::Effects, 0.5f);
    audiomixer::playOneShot(tone("chime", 0.4f, 2), AudioGroup::Effects);
    eng->stepRealSeconds(0.5);
    // Music is muted, so what remains is the effects tone, 0.1 * 0.5 = 0.05, and the chime, 0.4 *
    // 0.5 = 0.2.
    EXPECT_NEAR(level(0.2), 0.05 + 0.2, 1e-3) << "a later one-shot plays at the group's volume";

    audiomixer::setMute(AudioGroup::Effects, true);
    audiomixer::setMute(AudioGroup::Music, false);
    eng->stepRealSeconds(0.5);
    // The two-second chime has played for only half a second when this step begins, so a level of
    // 0.2 shows that the mute silences loose one-shots too.
    EXPECT_NEAR(level(0.2), 0.2, 1e-3);
    // A volume that is not a number is ignored, and the group keeps its 1.
    audiomixer::setVolume(AudioGroup::Music, std::nanf(""));
    EXPECT_EQ(audiomixer::volume(AudioGroup::Music), 1.f);
}

TEST_F(Mixer, TheCaptureKeepsTimeAndWritesAPlayableWav) {
    AudioSource& a = source("Untagged", ClipLibrary::instance().find("punch"));
    // source() turns looping on, and a looping punch would never be over.
    a.setLoop(false);
    a.play();
    eng->stepRealSeconds(1.0);
    EXPECT_FALSE(a.isPlaying()) << "the punch is over after its length";
    EXPECT_NEAR(capture.seconds(), 1.0, 0.03);
    float peak = 0;
    for (float s : capture.track())
        peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.3f);
    const auto path = std::filesystem::temp_directory_path() / "ragfight_capture_test.wav";
    std::string error;
    ASSERT_TRUE(capture.writeWav(path, &error)) << error;
    // A WAV header of 44 bytes, then two bytes for each sample; track() already counts both
    // channels.
    EXPECT_EQ(std::filesystem::file_size(path), 44 + capture.track().size() * 2);
    std::filesystem::remove(path);
    EXPECT_FALSE(capture.writeWav("/no/such/folder/x.wav", &error));
    EXPECT_NE(error.find("/no/such/folder/x.wav"), std::string::npos);
}

} // namespace
} // namespace engine
