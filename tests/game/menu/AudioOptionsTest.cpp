// Options, music and sound players: the switches reach every source, the stored values are
// read safely, and the players keep to their rules.
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScriptedPlay.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/MusicAndSoundMan.h"
#include "game/menu/MusicManager.h"
#include "game/menu/OptionChil.h"
#include "game/menu/SoundManager.h"
#include "game/menu/SpeedgameScript.h"
#include "game/state/BadLogic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>

using engine::AudioSource;
using engine::GameObject;

namespace {

// Checks that stored options reach the audio sources, the mixer groups and BadLogic, and that the
// music and sound players follow their rules. The fixture installs its own settings store and a
// null audio backend whose voices can be inspected, then creates an engine on top of them. Tests
// write settings, build sources or instantiate prefabs, and press buttons or call handlers. They
// then compare the store, the mute flags and the volume the backend holds. The store, backend,
// mixer and BadLogic are global, so each test starts from a reset.
struct AudioOptions : ::testing::Test {
    engine::SettingsStore store;
    engine::NullAudioBackend audio;
    std::unique_ptr<engine::Engine> eng;

    void SetUp() override {
        engine::SettingsStore::setInstance(&store);
        engine::setAudioBackend(&audio);
        engine::audiomixer::reset();
        BadLogic::resetForTests();
        eng = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        // The engine goes first, while the store and backend its components may use are still
        // installed. The global pointers are cleared afterwards because they point at members of
        // this fixture.
        eng.reset();
        engine::audiomixer::reset();
        engine::setAudioBackend(nullptr);
        engine::SettingsStore::setInstance(nullptr);
    }

    // Adds a looping source on a tagged child of `parent`. It is not started here; looping keeps
    // its voice alive once a test plays it, so heard() can still find it. The scene owns the
    // object, and the reference is valid as long as that object is.
    AudioSource& source(GameObject& parent, const char* name, const char* tag, const char* clip) {
        GameObject& go = eng->activeScene().createObject(name, &parent.transform());
        go.setTag(tag);
        auto& a = go.addComponent<AudioSource>();
        a.setClip(clip);
        a.setLoop(true);
        return a;
    }
    /// The volume the backend plays `a`'s sound at now.
    float heard(const AudioSource& a) const {
        // Matches by clip, not by source, and the first voice wins, so sources compared in one
        // test need different clips.
        for (const auto& v : audio.voices())
            if (v.clip == a.clip()) return v.volume;
        // No voice at all gives -1, which keeps a stopped source apart from a muted one that still
        // plays at volume 0.
        return -1;
    }
};

// Covers two routes to silence: the mute flag on sources under the options' object, and the
// mixer's music group for a source outside it. That is why fightMusic is checked by volume and not
// by its flag.
TEST_F(AudioOptions, MusicOffMutesEveryMusicSourceEverywhereAtOnceAndIsStored) {
    store.setInt("MUSIC", 1);
    store.setInt("SOUND", 1);
    GameObject& root = eng->activeScene().createObject("Audio");
    // Inactive while the children are added, so MusicAndSoundMan becomes active with its sources
    // already in place.
    root.setActive(false);
    AudioSource& music1 = source(root, "Music1", "MUSIC", "music_menu");
    AudioSource& music2 = source(root, "Music2", "MUSIC", "music_fight");
    AudioSource& effects = source(root, "Effects", "Untagged", "saw");
    root.addComponent<MusicAndSoundMan>();
    GameObject& toggle = eng->activeScene().createObject("MusicToggle");
    auto& button = toggle.addComponent<engine::Button>();
    auto& option = toggle.addComponent<OptionChil>();
    option.key = "MUSIC";
    option.bttn = {&button};
    // A music source outside the options' object (another scene's player).
    GameObject& elsewhere = eng->activeScene().createObject("FightMusic");
    elsewhere.setTag("MUSIC");
    auto& fightMusic = elsewhere.addComponent<AudioSource>();
    fightMusic.setClip("music_fight2");
    fightMusic.setLoop(true);
    root.setActive(true);
    eng->frame();
    // The sources must be playing before the switch is pressed, or heard() would return -1 instead
    // of a volume.
    for (AudioSource* a : {&music1, &music2, &effects, &fightMusic})
        a->play();
    ASSERT_TRUE(option._status);

    button.press();
    EXPECT_EQ(store.getInt("MUSIC"), 1 - 1);
    EXPECT_FALSE(option._status);
    EXPECT_TRUE(music1.mute());
    EXPECT_TRUE(music2.mute());
    EXPECT_FALSE(effects.mute()) << "a source without the tag follows the sound switch";
    EXPECT_EQ(heard(music1), 0.f);
    EXPECT_EQ(heard(music2), 0.f);
    EXPECT_EQ(heard(fightMusic), 0.f) << "the music group is off in every scene";
    EXPECT_GT(heard(effects), 0.f);

    // Writing the store directly bypasses the option button, so changeInfo() has to be called for
    // the new value to take effect.
    store.setInt("SOUND", 0);
    MusicAndSoundMan::Instance->changeInfo();
    EXPECT_TRUE(effects.mute());
    EXPECT_EQ(heard(effects), 0.f);

    // Nothing calls play() again: the volume rises above 0 because the voice kept running while
    // muted.
    button.press();
    EXPECT_EQ(store.getInt("MUSIC"), 1);
    EXPECT_GT(heard(fightMusic), 0.f) << "turning it back on picks the music up where it is";
}

// MusicAndSoundMan alone must apply the stored switches, with no option button present. No frame
// runs before the checks, so activating the object has to be enough.
TEST_F(AudioOptions, TheSettingsApplyInAFightSceneWithoutTheMenu) {
    store.setInt("MUSIC", 0);
    store.setInt("SOUND", 1);
    store.setInt("VIBRATION", 1);
    GameObject& root = eng->activeScene().createObject("Music");
    root.setActive(false);
    AudioSource& bg = source(root, "musicBG", "MUSIC", "music_fight");
    root.addComponent<MusicAndSoundMan>();
    root.setActive(true);
    bg.play();
    EXPECT_EQ(heard(bg), 0.f);
    EXPECT_TRUE(engine::audiomixer::mute(engine::AudioGroup::Music));
    EXPECT_FALSE(engine::audiomixer::mute(engine::AudioGroup::Effects));
    EXPECT_TRUE(BadLogic::isVibration);
}

// A value is rounded to one decimal, and a tie goes to the even digit: 1.25 is 12.5 tenths and
// becomes 12, so 1.2, while 0.75 is 7.5 tenths and becomes 8, so 0.8. The 1.25 case is the one
// that tells this from rounding halves up, which would give 1.3. The label drops a zero decimal,
// so 1.04 is stored as 1.0 and shown as "1".
TEST_F(AudioOptions, TheGameSpeedSliderRoundsHalvesToTheEvenDecimal) {
    GameObject& go = eng->activeScene().createObject("Speed");
    auto& slider = go.addComponent<engine::Slider>();
    slider.minValue = 0.5f;
    slider.maxValue = 2.f;
    auto& label = go.addComponent<engine::Text>();
    auto& speed = go.addComponent<SpeedgameScript>();
    speed.slider = &slider;
    speed.txtInfo = &label;
    eng->frame();
    struct Case {
        float slider;
        float stored;
        const char* shown;
    } const cases[] = {{1.25f, 1.2f, "1.2"}, {1.35f, 1.4f, "1.4"}, {1.04f, 1.0f, "1"},
                       {1.46f, 1.5f, "1.5"}, {0.75f, 0.8f, "0.8"}, {2.f, 2.f, "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        slider.setValue(c.slider, false);
        // Called directly, so the store and the label can be read at once without running a frame.
        speed.onChangeValue();
        EXPECT_FLOAT_EQ(store.getFloat("GAMESPEED"), c.stored);
        EXPECT_EQ(label.text, c.shown);
    }
}

TEST_F(AudioOptions, StoredOptionsOutOfRangeAreClampedOnceWithALogLine) {
    // NaN has no nearest bound and falls back to 1; -3 goes to the slider's minimum of 0.5 and 1e9
    // to its maximum of 2. The in-range 1.5 must pass through untouched.
    struct Case {
        float stored;
        float used;
    } const cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 1.f}, {-3.f, 0.5f}, {1e9f, 2.f}, {1.5f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store.setFloat("GAMESPEED", c.stored);
        engine::log::LogCapture log;
        GameObject& go = eng->activeScene().createObject("Speed");
        auto& slider = go.addComponent<engine::Slider>();
        slider.minValue = 0.5f;
        slider.maxValue = 2.f;
        auto& speed = go.addComponent<SpeedgameScript>();
        speed.slider = &slider;
        eng->frame();
        EXPECT_FLOAT_EQ(slider.value(), c.used);
        EXPECT_FLOAT_EQ(store.getFloat("GAMESPEED"), c.used) << "the repair is stored";
        int lines = 0;
        for (const auto& l : log.lines())
            lines += l.find("GAMESPEED") != std::string::npos;
        // NaN compares unequal to everything, so its case expects a log line like the other
        // repaired values; 1.5 expects none.
        EXPECT_EQ(lines, c.used == c.stored ? 0 : 1);
        // The object is removed and a frame run before the next case builds its own.
        eng->destroy(go);
        eng->frame();
    }

    // Switches are clamped to 0..1 and not tested for non-zero: 7 becomes 1, but -2 becomes 0 and
    // turns sound off.
    store.setInt("MUSIC", 7);
    store.setInt("SOUND", -2);
    engine::log::LogCapture log;
    GameObject& root = eng->activeScene().createObject("Audio");
    auto& man = root.addComponent<MusicAndSoundMan>();
    EXPECT_TRUE(man.isMusic);
    EXPECT_FALSE(man.isSound);
    EXPECT_EQ(store.getInt("MUSIC"), 1);
    EXPECT_EQ(store.getInt("SOUND"), 0);
    // Reads the settings again. The repaired values are already in the store, so the count must
    // stay at two lines.
    man.changeInfo();
    EXPECT_EQ(log.lines().size(), 2u) << "one line per bad value, once";
}

TEST_F(AudioOptions, OnlyTheFirstTwoOfThreeBackgroundClipsArePlayedAndNoClipsPlaysNothing) {
    GameObject& go = eng->activeScene().createObject("Music");
    go.setActive(false);
    GameObject& bgObj = eng->activeScene().createObject("musicBG", &go.transform());
    bgObj.setTag("MUSIC");
    auto& bg = bgObj.addComponent<AudioSource>();
    // With automatic start off, isPlaying() reports just what playClipBG() did.
    bg.setPlayOnAwake(false);
    auto& m = go.addComponent<MusicManager>();
    m.admusicBG = &bg;
    go.setActive(true);

    m.playClipBG(); // no clips: nothing, and no index out of range
    EXPECT_FALSE(bg.isPlaying());

    auto& lib = engine::ClipLibrary::instance();
    m.clipsBG = {lib.find("music_menu"), lib.find("music_fight"), lib.find("music_fight2")};
    engine::Random::seed(11);
    std::map<std::string, int> picks;
    // An even choice between two clips gives about 100 each in 200 draws, so the bound of 50 below
    // leaves wide room for chance.
    for (int i = 0; i < 200; ++i) {
        m.playClipBG();
        ASSERT_TRUE(bg.isPlaying());
        ++picks[bg.clip()->name()];
    }
    EXPECT_EQ(picks.count("music_fight2"), 0u);
    EXPECT_GT(picks["music_menu"], 50);
    EXPECT_GT(picks["music_fight"], 50);
    EXPECT_EQ(audio.voices().size(), 1u) << "each start stopped the loop before it";

    // Both sizes give index 0, so the result is no valid index for an empty list; a caller has to
    // check for that case before using it.
    EXPECT_EQ(MusicManager::randomIndex(1), 0);
    EXPECT_EQ(MusicManager::randomIndex(0), 0);
}

// The first player moves to the persistent scene and becomes the instance. Each later one is
// created in the active scene and must be gone after one frame, which is why the pointers returned
// by the later make() calls are not kept.
TEST_F(AudioOptions, ALaterSoundPlayerRemovesItselfSoOneLiveCopyServesEveryScene) {
    auto make = [&] {
        GameObject& go = eng->activeScene().createObject("SoundManager");
        return &go.addComponent<SoundManager>();
    };
    SoundManager* first = make();
    eng->frame();
    EXPECT_EQ(SoundManager::Instance.get(), first);
    EXPECT_EQ(first->gameObject().scene(), &eng->persistentScene());
    for (int visit = 0; visit < 3; ++visit) {
        make();
        eng->frame();
    }
    EXPECT_EQ(SoundManager::Instance.get(), first);
    // Both scenes are searched, since a leftover copy could sit in either.
    int live = 0;
    for (const auto& go : eng->persistentScene().objects())
        live += go->getComponent<SoundManager>() != nullptr;
    for (const auto& go : eng->activeScene().objects())
        live += go->getComponent<SoundManager>() != nullptr;
    EXPECT_EQ(live, 1);
}

} // namespace

namespace {

// Uses the real prefabs with an empty store, so it also covers the defaults a player meets before
// changing any option.
TEST_F(AudioOptions, TheFightScenesOptionsOverlayOpensTogglesMusicAndCloses) {
    for (const char* path : {"audio/fight_music", "ui/options_overlay"}) {
        engine::Prefab p = engine::Prefab::load(path);
        ASSERT_TRUE(p) << path;
        eng->instantiate(*p);
    }
    eng->frame();
    GameObject* panel = engine::scripted::findObject("/OptionsOverlay/Panel");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->activeSelf());
    // A scripted press fails on a button that is not visible, which makes it a check on the closed
    // panel.
    EXPECT_FALSE(engine::scripted::press("/OptionsOverlay/Panel/Card/Rows/MUSIC/Toggle"))
        << "hidden until opened";

    ASSERT_TRUE(engine::scripted::press("/OptionsOverlay/BtnOptions"));
    eng->frame();
    EXPECT_TRUE(panel->activeSelf());
    GameObject* on = engine::scripted::findObject("/OptionsOverlay/Panel/Card/Rows/MUSIC/Toggle/On");
    ASSERT_TRUE(on);
    EXPECT_TRUE(on->activeSelf()) << "music is on before the first launch set anything";

    ASSERT_TRUE(engine::scripted::press("/OptionsOverlay/Panel/Card/Rows/MUSIC/Toggle"));
    // The default of -1 separates a stored 0 from a key that was not written.
    EXPECT_EQ(store.getInt("MUSIC", -1), 0);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(engine::audiomixer::mute(engine::AudioGroup::Music));
    EXPECT_GE(audio.startCount("click"), 1) << "the button clicks";

    ASSERT_TRUE(engine::scripted::press("/OptionsOverlay/Panel/Card/Rows/Joystick/BtnRight"));
    EXPECT_EQ(store.getInt("JOY_LEFT"), 1);
    ASSERT_TRUE(engine::scripted::press("/OptionsOverlay/Panel/Card/BtnClose"));
    EXPECT_FALSE(panel->activeSelf());
}

} // namespace

namespace {

// Presses the buttons through their components, found by path below the instantiated panel, and
// expects the options to open and close without a frame in between.
TEST_F(AudioOptions, ThePausePanelOpensTheOptions) {
    engine::Prefab p = engine::Prefab::load("match/pause_panel");
    ASSERT_TRUE(p);
    GameObject& pause = eng->instantiate(*p);
    eng->frame();
    pause.setActive(true); // the panel hides itself before the first frame; pausing shows it
    // The child is looked up while still hidden, so a null result means it is absent from the
    // prefab, not just closed.
    GameObject* options = pause.transform().find("OptionsPanel")
                              ? &pause.transform().find("OptionsPanel")->gameObject()
                              : nullptr;
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->activeSelf());
    auto* open = pause.transform().find("Card/BtnOptions")->gameObject().getComponent<engine::Button>();
    ASSERT_TRUE(open);
    open->press();
    EXPECT_TRUE(options->activeSelf());
    options->transform().find("Card/BtnClose")->gameObject().getComponent<engine::Button>()->press();
    EXPECT_FALSE(options->activeSelf());
}

} // namespace
