/*
 * Checks AudioSource against a backend that makes no sound but lists its live voices, so the tests
 * can count them and read their volumes. Time passes only when a test steps the engine;
 * AudioSystem, added as a system, hands that time on to the backend, and voices end when their
 * clip is over. Most tests use one half-second clip and check shortly before and after the moment
 * it should end. The last one fills a source through reflect, as loaded content would.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <map>
#include <variant>

namespace engine {
namespace {

AudioClipPtr silentClip(const char* name, double seconds) {
    // One channel at 44100 samples per second: half a second is 22050 zeros. The content does not
    // matter, as only voices and their volumes are checked.
    return std::make_shared<const AudioClip>(name, 1, std::vector<float>(size_t(seconds * 44100), 0.f));
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend is set before any source is made, so all sources of a test start their
        // voices in this one.
        setAudioBackend(&audio);
        engine.addSystem(&clock);
    }
    void TearDown() override { setAudioBackend(nullptr); }

    AudioSource& makeSource(AudioClipPtr clip = nullptr) {
        GameObject& go = engine.activeScene().createObject("speaker");
        auto& s = go.addComponent<AudioSource>();
        // Play on awake is off, so a test sees only the voices it starts itself.
        s.setPlayOnAwake(false);
        s.setClip(std::move(clip));
        return s;
    }
    void wait(double seconds) { engine.stepRealSeconds(seconds); }
    std::vector<float> volumes() const {
        std::vector<float> v;
        for (const auto& voice : audio.voices()) v.push_back(voice.volume);
        return v;
    }

    NullAudioBackend audio;
    Engine engine; // 60 frames per virtual second
    AudioSystem clock;
    AudioClipPtr half = silentClip("half", 0.5);
};

// The first one-shot lasts from 0 to 0.5 s and the second from 0.3 to 0.8 s. The checks at 0.3,
// 0.6 and 0.9 s therefore find two voices, one and none.
TEST_F(AudioSourceTest, OneShotsOverlapAndCountAsPlaying) {
    AudioSource& s = makeSource();
    s.playOneShot(half);
    wait(0.3);
    s.playOneShot(half);
    EXPECT_EQ(audio.voices().size(), 2u);
    wait(0.3); // first one over, second still going
    EXPECT_EQ(audio.voices().size(), 1u);
    EXPECT_TRUE(s.isPlaying());
    wait(0.3);
    EXPECT_FALSE(s.isPlaying());
}

// The clip restarts at 0.3 s and so ends at 0.8, while the one-shot ends at 0.5. At 0.65 s only
// the restarted clip is left, and at 0.85 s nothing is.
TEST_F(AudioSourceTest, PlayRestartsTheClipWithoutCuttingOneShots) {
    AudioSource& s = makeSource(half);
    s.play();
    s.playOneShot(half);
    wait(0.3);
    s.play();
    EXPECT_EQ(audio.voices().size(), 2u) << "the old main voice is replaced, the one-shot goes on";
    wait(0.35);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio.voices().size(), 1u);
    wait(0.2);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, StopEndsTheClipAndEveryOneShot) {
    AudioSource& s = makeSource(half);
    s.play();
    s.playOneShot(half);
    s.playOneShot(half, 0.5f);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(audio.voices().empty());
}

// The clip has 0.2 s left when paused. It still plays 0.15 s after resuming and is over at 0.25 s,
// where a restarted clip would have another 0.25 s to go. The five-second wait, ten times the
// clip's length, shows that paused voices neither advance nor disappear. By the second round the
// first source's voices have ended, so the count of 2 is again exact.
TEST_F(AudioSourceTest, PauseHoldsThePlaceAndBothUnpauseAndPlayResume) {
    for (bool viaPlay : {false, true}) {
        SCOPED_TRACE(viaPlay ? "play()" : "unPause()");
        AudioSource& s = makeSource(half);
        s.play();
        s.playOneShot(half);
        wait(0.3);
        s.pause();
        EXPECT_FALSE(s.isPlaying());
        EXPECT_TRUE(s.isPaused());
        wait(5.0);
        EXPECT_EQ(audio.voices().size(), 2u);
        viaPlay ? s.play() : s.unPause();
        EXPECT_TRUE(s.isPlaying());
        wait(0.15);
        EXPECT_TRUE(s.isPlaying());
        wait(0.1);
        EXPECT_FALSE(s.isPlaying()) << "resumed, not restarted";
    }
}

// Pausing with nothing playing must not leave the source marked as paused, because play() on a
// paused source resumes instead of starting the clip.
TEST_F(AudioSourceTest, PausingASilentSourceDoesNotSwallowTheNextPlay) {
    AudioSource& s = makeSource(half);
    s.pause();
    EXPECT_FALSE(s.isPaused());
    s.play();
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, ALoopingClipKeepsPlaying) {
    AudioSource& s = makeSource(half);
    s.setLoop(true);
    s.play();
    wait(2.0);
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
    AudioSource& s = makeSource(half);
    s.setVolume(0.8f);
    s.play();
    s.playOneShot(half, 0.5f);
    s.setMute(true);
    EXPECT_TRUE(s.isPlaying());
    // Muted voices stay alive at volume 0, which is why the source still counts as playing.
    EXPECT_EQ(volumes(), (std::vector<float>{0.f, 0.f}));
    s.playOneShot(half);
    EXPECT_FLOAT_EQ(volumes().back(), 0.f) << "a sound started while muted is silent too";
    // Clears all three voices, so the exact lists below hold just the clip and one one-shot.
    s.stop();

    s.play();
    s.playOneShot(half, 0.5f);
    s.setMute(false);
    // A one-shot's own scale is multiplied by the source's volume: 0.8 * 0.5 = 0.4. The scale is
    // remembered, so the change to 0.5 below gives 0.25 for the voice already playing.
    EXPECT_EQ(volumes(), (std::vector<float>{0.8f, 0.4f}));
    s.setVolume(0.5f);
    EXPECT_EQ(volumes(), (std::vector<float>{0.5f, 0.25f}));
}

TEST_F(AudioSourceTest, DisabledOrInactiveSourcesGoQuiet) {
    AudioSource& s = makeSource(half);
    s.play();
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    s.playOneShot(half);
    EXPECT_TRUE(audio.voices().empty()) << "a disabled source starts nothing";

    // Set while the source is still disabled, so it takes effect at the enable that follows.
    s.setPlayOnAwake(true);
    s.setEnabled(true);
    EXPECT_TRUE(s.isPlaying()) << "play on awake, on every enable";
    s.gameObject().setActive(false);
    EXPECT_TRUE(audio.voices().empty());
}

TEST_F(AudioSourceTest, CopiesPlayOnTheirOwnAndDestroyedSourcesStop) {
    AudioSource& s = makeSource(half);
    // Looping keeps the voices from ending by themselves, so the silence at the end can come only
    // from stop() and destroy().
    s.setLoop(true);
    s.play();
    // Turned on only after play(), for the sake of the copy, which inherits the flag and starts
    // itself.
    s.setPlayOnAwake(true);
    GameObject& copy = instantiate(s.gameObject());
    ASSERT_EQ(audio.voices().size(), 2u) << "the copy plays on awake; the original goes on";
    auto* c = copy.getComponent<AudioSource>();
    c->stop();
    EXPECT_TRUE(s.isPlaying());
    destroy(s.gameObject());
    // Destruction may wait for the frame, so one frame is stepped before the voices are counted.
    engine.stepFrames(1);
    EXPECT_TRUE(audio.voices().empty());
}

TEST_F(AudioSourceTest, TheTagIsTheObjects) {
    AudioSource& s = makeSource();
    s.gameObject().setTag("MUSIC");
    EXPECT_EQ(s.tag(), "MUSIC");
}

// Sets fields the way a content loader does: by name, through reflect.
class SetFields final : public Fields {
public:
    using Value = std::variant<std::string, float, bool>;
    explicit SetFields(std::map<std::string, Value> v) : values(std::move(v)) {}
    // Notes each name that reflect offers, then writes a value only if one was supplied; other
    // fields keep what they had. The field's kind selects both the cast and the variant type, and
    // std::get throws if the supplied value is of another type.
    void field(std::string_view name, void* value, const FieldType& type) override {
        seen.emplace_back(name);
        auto it = values.find(std::string(name));
        if (it == values.end()) return;
        if (type.kind == FieldKind::Asset) type.setAssetName(value, std::get<std::string>(it->second));
        if (type.kind == FieldKind::Float) *static_cast<float*>(value) = std::get<float>(it->second);
        if (type.kind == FieldKind::Bool) *static_cast<bool*>(value) = std::get<bool>(it->second);
    }
    std::map<std::string, Value> values;
    std::vector<std::string> seen;
};

TEST_F(AudioSourceTest, FieldsSetFromContentPlayOnAwake) {
    GameObject& go = engine.activeScene().createObject("music");
    // The object is inactive while its fields are set, so the source starts only at
    // setActive(true), when the clip, volume and loop are all in place.
    go.setActive(false);
    auto& s = go.addComponent<AudioSource>();
    // The clip name is an explicit std::string because, under older variant conversion rules, a
    // bare literal would turn into a bool.
    SetFields f({{"clip", std::string("music_menu")}, {"volume", 0.25f}, {"loop", true}, {"playOnAwake", true}});
    s.reflect(f);
    // "mute" is listed although no value was given for it: seen follows what reflect offers, in
    // its order.
    EXPECT_EQ(f.seen, (std::vector<std::string>{"clip", "volume", "loop", "mute", "playOnAwake"}));
    go.setActive(true);
    ASSERT_EQ(audio.voices().size(), 1u);
    const auto& v = audio.voices()[0];
    EXPECT_EQ(v.clip, ClipLibrary::instance().find("music_menu"));
    EXPECT_FLOAT_EQ(v.volume, 0.25f);
    EXPECT_TRUE(v.loop);
}

} // namespace
} // namespace engine
