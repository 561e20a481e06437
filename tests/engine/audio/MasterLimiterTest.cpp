// The master limiter at the end of every mix: many loud voices at once reach the output without
// a clipped sample, quiet sound passes untouched, and both mixing backends count what clips.
#include "engine/audio/MasterLimiter.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/CaptureAudioBackend.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SdlMixerBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct LimiterOff {
    LimiterOff() { audiomixer::setLimiter(false); }
    ~LimiterOff() { audiomixer::setLimiter(true); }
};

/// Plays `n` copies of the loudest hit sounds at full volume, staggered by a few milliseconds so
/// their peaks pile up, into a fresh capture, and mixes a second of it.
uint64_t clippedOfAPileOfHits(int n, float* peak = nullptr) {
    CaptureAudioBackend capture(2.0);
    capture.update(0.0);
    const char* clips[] = {"blow", "punch", "kick", "death", "gunshot", "coin"};
    double t = 0.0;
    for (int i = 0; i < n; ++i) {
        EXPECT_NE(capture.play(ClipLibrary::instance().find(clips[i % 6]), 1.f, false), 0u);
        t += 0.004;
        capture.update(t);
    }
    capture.update(1.0);
    if (peak) {
        *peak = 0.f;
        for (float x : capture.track()) *peak = std::max(*peak, std::fabs(x));
    }
    return capture.clippedSamples();
}

TEST(MasterLimiter, ManyLoudVoicesAtOnceClipNothing) {
    {
        LimiterOff off;
        EXPECT_GT(clippedOfAPileOfHits(12), 1000u) << "the fixture must be loud enough to clip untamed";
    }
    float peak = 0.f;
    EXPECT_EQ(clippedOfAPileOfHits(12, &peak), 0u);
    EXPECT_LE(peak, MasterLimiter::kCeiling + 1e-6f);
    EXPECT_GT(peak, 0.8f) << "limited, not silenced";
}

TEST(MasterLimiter, QuietSoundPassesUntouchedAndTheGainComesBackAfterABurst) {
    MasterLimiter lim;
    std::vector<float> quiet(2 * 4410);
    for (size_t i = 0; i < quiet.size(); ++i) quiet[i] = 0.6f * std::sin(0.01f * static_cast<float>(i));
    std::vector<float> out = quiet;
    lim.process(out.data(), out.size() / 2, 2);
    EXPECT_EQ(out, quiet);

    std::vector<float> loud(2 * 441, 2.f); // 10 ms at twice full scale
    lim.process(loud.data(), loud.size() / 2, 2);
    EXPECT_FLOAT_EQ(loud.back(), MasterLimiter::kCeiling);
    EXPECT_EQ(lim.clippedSamples(), 0u);

    std::vector<float> after(2 * 44100, 0.5f); // a second of steady sound below the ceiling
    lim.process(after.data(), after.size() / 2, 2);
    EXPECT_LT(after.front(), 0.5f) << "right after the burst the gain is still down";
    EXPECT_NEAR(after.back(), 0.5f, 1e-3f) << "and it recovers within the release";
}

TEST(MasterLimiter, CountsSamplesAtFullScaleWhenSwitchedOff) {
    LimiterOff off;
    MasterLimiter lim;
    std::vector<float> s = {0.5f, 1.f, -1.f, 1.5f, 0.99f, -0.2f, -3.f, 0.f};
    lim.process(s.data(), 4, 2);
    EXPECT_EQ(lim.clippedSamples(), 4u);
    EXPECT_EQ(s[3], 1.5f) << "off: the samples are left alone";
}

/// Polls until `done` or two seconds pass (the dummy device drains in real time).
template <class F> bool within2s(F done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(MasterLimiter, TheSoundDevicesMixIsLimitedAndCountedToo) {
    for (bool limited : {false, true}) {
        SCOPED_TRACE(limited ? "limiter on" : "limiter off");
        audiomixer::setLimiter(limited);
        SdlMixerBackend mixer;
        SdlMixerBackend::Options o;
        o.driver = "dummy";
        o.channels = 12;
        o.loopChannels = 1;
        ASSERT_TRUE(mixer.open(o)) << mixer.lastError();
        AudioClipPtr saw = ClipLibrary::instance().find("saw"); // 0.8 peak, a second long
        std::vector<VoiceId> voices;
        for (int i = 0; i < 8; ++i) voices.push_back(mixer.play(saw, 1.f, false));
        ASSERT_NE(voices.back(), 0u);
        if (limited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_EQ(mixer.clippedSamples(), 0u);
        } else {
            EXPECT_TRUE(within2s([&] { return mixer.clippedSamples() > 1000u; }))
                << "eight voices in step sum far past full scale: " << mixer.clippedSamples();
        }
        mixer.stopAll();
    }
    audiomixer::setLimiter(true);
}

} // namespace
} // namespace engine
