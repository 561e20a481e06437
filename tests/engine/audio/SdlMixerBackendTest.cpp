// The mixer backend on SDL's "dummy" driver: a real mixer and audio thread with no sound card.
#include "engine/audio/SdlMixerBackend.h"

#include "engine/audio/ClipLibrary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace engine {
namespace {

// Of the four mixer channels one is set aside for loops, which leaves three for one-shots. The
// channel test below relies on these numbers.
SdlMixerBackend::Options dummyDevice() {
    SdlMixerBackend::Options o;
    o.driver = "dummy";
    o.channels = 4;
    o.loopChannels = 1;
    return o;
}

/// Polls until `done` or two seconds pass (the dummy device drains in real time).
template <class F> bool within2s(F done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The condition is tried before the clock is read, so one that comes true during the last
    // sleep still counts as success.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(SdlMixerBackend, PlaysPausesAndStopsVoicesOnARealMixer) {
    SdlMixerBackend mixer;
    ASSERT_TRUE(mixer.open(dummyDevice())) << mixer.lastError();
    AudioClipPtr click = ClipLibrary::instance().find("click");
    AudioClipPtr saw = ClipLibrary::instance().find("saw");

    // The loop is started first and left running, so the one-shot's end can be watched without
    // disturbing it.
    VoiceId loop = mixer.play(saw, 0.5f, true);
    ASSERT_NE(loop, 0u);
    EXPECT_EQ(mixer.state(loop), VoiceState::Playing);
    mixer.pause(loop);
    EXPECT_EQ(mixer.state(loop), VoiceState::Paused);
    mixer.resume(loop);
    EXPECT_EQ(mixer.state(loop), VoiceState::Playing);

    // Taken after the loop has resumed, so by this time it has had at least one whole clip length
    // to run out if it did not repeat.
    const auto loopEnds = std::chrono::steady_clock::now() + std::chrono::duration<double>(saw->length());
    VoiceId shot = mixer.play(click, 1.f, false);
    ASSERT_NE(shot, 0u);
    EXPECT_TRUE(within2s([&] { return mixer.state(shot) == VoiceState::Stopped; })) << "a one-shot runs out";
    // The extra 100 ms gives the audio thread time to report an end, if there were one.
    std::this_thread::sleep_until(loopEnds + std::chrono::milliseconds(100));
    EXPECT_EQ(mixer.state(loop), VoiceState::Playing) << "the loop goes on past its clip's length";

    mixer.stop(loop);
    EXPECT_EQ(mixer.state(loop), VoiceState::Stopped);
    mixer.update(0);
}

TEST(SdlMixerBackend, OneShotsNeverTakeTheLoopChannels) {
    SdlMixerBackend mixer;
    ASSERT_TRUE(mixer.open(dummyDevice())) << mixer.lastError();
    AudioClipPtr death = ClipLibrary::instance().find("death");
    std::vector<VoiceId> shots;
    // The death clip lasts at least 0.6 s, so the first three shots are still sounding when the
    // fourth asks for a channel. Its refusal shows as voice id 0, not as an older shot being cut
    // off.
    for (int i = 0; i < 4; ++i) shots.push_back(mixer.play(death, 1.f, false));
    EXPECT_NE(shots[2], 0u);
    EXPECT_EQ(shots[3], 0u) << "three one-shot channels are full";
    EXPECT_NE(mixer.play(ClipLibrary::instance().find("music_menu"), 1.f, true), 0u) << "music still gets its channel";
    mixer.stopAll();
    // The refused shot's id 0 is in this list too, and must also read as Stopped.
    for (VoiceId v : shots) EXPECT_EQ(mixer.state(v), VoiceState::Stopped);
}

TEST(SdlMixerBackend, AFailedOpenSaysWhyAndPlaysNothing) {
    SdlMixerBackend mixer;
    SdlMixerBackend::Options o;
    o.driver = "no_such_driver";
    EXPECT_FALSE(mixer.open(o));
    EXPECT_FALSE(mixer.lastError().empty());
    // Playing on a mixer that did not open is allowed and returns 0, as for any refused voice.
    EXPECT_EQ(mixer.play(ClipLibrary::instance().find("click"), 1.f, false), 0u);

    SdlMixerBackend first, second;
    // Opening works here although the attempt above failed, so a failed open must not keep hold of
    // the one mixer allowed at a time.
    ASSERT_TRUE(first.open(dummyDevice())) << first.lastError();
    // The refusal comes while first is still open, and the reason is stored on second, the one
    // that was refused.
    EXPECT_FALSE(second.open(dummyDevice())) << "one mixer at a time";
    EXPECT_NE(second.lastError().find("already open"), std::string::npos);
}

} // namespace
} // namespace engine
