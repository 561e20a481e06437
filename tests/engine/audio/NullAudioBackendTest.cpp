/*
 * Voices are timed here without any sound: each test plays a half-second clip, moves the backend's
 * clock with update() and reads the voice states back. The number given to update() is a point in
 * time in seconds, not a step, so a test can place its checks just before and just after the
 * moment a voice should end.
 */
#include "engine/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The clip's length follows from its sample count: 0.5 s becomes 22050 mono samples at the game's
// 44100 Hz.
AudioClipPtr silentClip(const char* name, double seconds) {
    return std::make_shared<const AudioClip>(name, 1, std::vector<float>(size_t(seconds * 44100), 0.f));
}

class NullBackendTest : public ::testing::Test {
protected:
    // Sets the clock to 0 before the first play, so the times in the tests can be read as seconds
    // since then.
    void SetUp() override { audio.update(0.0); }
    NullAudioBackend audio;
    AudioClipPtr half = silentClip("half", 0.5);
};

TEST_F(NullBackendTest, AVoicePlaysForItsClipsLengthOfRealTime) {
    VoiceId v = audio.play(half, 1.f, false);
    ASSERT_NE(v, 0u);
    EXPECT_EQ(audio.state(v), VoiceState::Playing);
    audio.update(0.49);
    EXPECT_EQ(audio.state(v), VoiceState::Playing);
    // The end counts as finished: at exactly 0.5 the voice has stopped.
    audio.update(0.5);
    EXPECT_EQ(audio.state(v), VoiceState::Stopped);
    // state() answers Stopped for an id whose voice is no longer kept.
    EXPECT_TRUE(audio.voices().empty()) << "finished voices are forgotten";
    EXPECT_EQ(audio.play(nullptr, 1.f, false), 0u);
}

TEST_F(NullBackendTest, LoopingVoicesPlayUntilStopped) {
    VoiceId v = audio.play(half, 1.f, true);
    audio.update(100.0);
    EXPECT_EQ(audio.state(v), VoiceState::Playing);
    audio.stop(v);
    EXPECT_EQ(audio.state(v), VoiceState::Stopped);
}

TEST_F(NullBackendTest, PausedTimeDoesNotCount) {
    VoiceId v = audio.play(half, 1.f, false);
    audio.update(0.2);
    audio.pause(v);
    audio.update(10.0);
    EXPECT_EQ(audio.state(v), VoiceState::Paused);
    audio.resume(v);
    // 0.2 s were played before the pause, so 0.3 s remain after resuming at 10.0 and the voice
    // ends at 10.3. The two checks stand on either side of that.
    audio.update(10.29);
    EXPECT_EQ(audio.state(v), VoiceState::Playing);
    audio.update(10.31);
    EXPECT_EQ(audio.state(v), VoiceState::Stopped);
}

TEST_F(NullBackendTest, TimeGoingBackwardsRestartsTheCountNotTheVoices) {
    // A new engine starts its real time at 0 again.
    VoiceId v = audio.play(half, 1.f, false);
    audio.update(0.3);
    // The voice keeps its 0.3 s played, so it ends 0.2 s into the new count. Were the backward
    // jump subtracted instead, it would still be playing at 0.21.
    audio.update(0.0);
    audio.update(0.19);
    EXPECT_EQ(audio.state(v), VoiceState::Playing);
    audio.update(0.21);
    EXPECT_EQ(audio.state(v), VoiceState::Stopped);
}

TEST_F(NullBackendTest, VoicesAreIndependentAndIdsNeverRepeat) {
    VoiceId a = audio.play(half, 0.5f, false);
    audio.update(0.3);
    VoiceId b = audio.play(half, 2.f, false);
    EXPECT_NE(a, b);
    EXPECT_FLOAT_EQ(audio.voice(b)->volume, 1.f) << "volume is clamped to 0..1";
    // Voice a ends at 0.5, while b began at 0.3 and runs until 0.8.
    audio.update(0.6);
    EXPECT_EQ(audio.state(a), VoiceState::Stopped);
    EXPECT_EQ(audio.state(b), VoiceState::Playing);
    // The count is of starts, so a still counts after it has ended.
    EXPECT_EQ(audio.startCount("half"), 2);

    NullAudioBackend other;
    EXPECT_GT(other.play(half, 1.f, false), b) << "ids are unique across backends";
}

} // namespace
} // namespace engine
