// Recording and playback on a tiny world: a crate steered by the player's horizontal axis (the
// keys) and kicked by a button, pressed between frames and from inside an update. Played back
// into a fresh engine, the crate goes exactly where it went; a push the recording did not have
// is found at the frame it was made.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/replay/ReplayAdService.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/services/ScriptedAdService.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <optional>

namespace engine {
namespace {

// Runs `onUpdate` in its update.
class Probe : public Component {
    ENGINE_COMPONENT(Probe)
public:
    std::function<void()> onUpdate;
    void update() override {
        if (onUpdate) onUpdate();
    }
};

// Steers its body with "Horizontal" (and a little noise from the game's generator).
class Steer : public Component {
    ENGINE_COMPONENT(Steer)
public:
    void update() override {
        const float h = Input::instance().getAxis("Horizontal");
        if (Rigidbody2D* rb = getComponent<Rigidbody2D>()) rb->addForce({h * 40.f + Random::range(-1.f, 1.f), 0});
    }
};

// The hands of a player who is not there: presses "Kick" from its update on frame 70. Only the
// recorded run has one; playback presses what it recorded.
class Pilot : public Component {
    ENGINE_COMPONENT(Pilot)
public:
    int frames = 0;
    void update() override {
        if (++frames == 70)
            if (GameObject* kick = Engine::current().find("Kick")) kick->getComponent<Button>()->press();
    }
};

void buildWorld(Scene& s) {
    GameObject& floor = s.createObject("Floor");
    floor.transform().setPosition({0, -1, 0});
    floor.addComponent<BoxCollider2D>().setSize({40, 1});
    GameObject& crate = s.createObject("Crate");
    crate.transform().setPosition({0, 1, 0});
    crate.addComponent<Rigidbody2D>();
    crate.addComponent<BoxCollider2D>();
    crate.addComponent<Steer>();
    GameObject& kick = s.createObject("Kick");
    kick.addComponent<Button>().onClick.addListener([] {
        if (GameObject* c = Engine::current().find("Crate"))
            c->getComponent<Rigidbody2D>()->addForce({0, 6}, ForceMode2D::Impulse);
    });
}

struct Outcome {
    Vec2 position;
    float rotation = 0;
    uint64_t hash = 0;
};

class ReplayPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        Input::instance().reset();
        Input::instance().endFrame();
    }
    void TearDown() override {
        Input::instance().reset();
        Input::instance().endFrame();
        setReplayTap(nullptr);
    }

    // Plays 150 frames on seed 3; `beforeFrame(i)` feeds the player's input before frame i.
    static Outcome play(ReplayRecorder* recorder, ReplayPlayer* player, const std::function<void(int)>& beforeFrame) {
        Random::seed(3);
        Engine engine;
        engine.scenes().registerScene("Yard", [](Scene& s) {
            buildWorld(s);
            return true;
        });
        engine.stepFrames(5); // the recording starts later than the engine, as in a game
        if (recorder) {
            replay::Header h;
            h.scene = "Yard";
            h.seed = 3;
            recorder->install();
            recorder->beginBeforeFrame(engine, h);
        }
        std::string error;
        if (player) {
            EXPECT_TRUE(player->begin(engine, error)) << error;
        }
        EXPECT_TRUE(engine.loadSceneNow("Yard"));
        if (recorder) engine.activeScene().createObject("Pilot").addComponent<Pilot>();
        for (int i = 1; i <= 150 && !(player && player->finished()); ++i) {
            if (beforeFrame) beforeFrame(i);
            engine.frame();
            Input::instance().endFrame();
        }
        Outcome r;
        Rigidbody2D* rb = engine.find("Crate")->getComponent<Rigidbody2D>();
        r.position = rb->position();
        r.rotation = rb->rotation();
        r.hash = ReplayRecorder::worldHash();
        if (recorder) recorder->uninstall();
        if (player) player->end();
        return r;
    }

    // The player's input: D held over frames 10..40, the arrows' left over 60..80, and a press of
    // Kick between frames 100 and 101.
    static void playerInput(int i) {
        Input& in = Input::instance();
        if (i == 10) in.keyDown(key::D);
        if (i == 41) in.keyUp(key::D);
        if (i == 60) in.keyDown(key::Left);
        if (i == 81) in.keyUp(key::Left);
        if (i == 101) Engine::current().find("Kick")->getComponent<Button>()->press();
    }
};

TEST_F(ReplayPlayback, ARecordedRunPlaysBackToTheSameWorld) {
    ReplayRecorder recorder;
    const Outcome live = play(&recorder, nullptr, playerInput);
    auto file = recorder.finish();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->header.frames, 150u);
    EXPECT_EQ(file->paths, std::vector<std::string>{"/Kick"});
    // The file goes through its bytes, as a shared one would.
    const std::vector<uint8_t> bytes = file->encode();
    std::string error;
    const auto loaded = replay::File::parse(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(loaded) << error;

    // Nobody touches the keys now: the replay steers and presses.
    ReplayPlayer player(*loaded);
    const Outcome again = play(nullptr, &player, nullptr);
    EXPECT_TRUE(player.finished());
    EXPECT_TRUE(player.agrees()) << "parted at frame " << player.partedAt().value_or(0) << ": "
                                 << player.partedBecause();
    EXPECT_EQ(player.checkpointsMatched(), 3); // frames 60 and 120, and the last
    EXPECT_EQ(std::bit_cast<uint32_t>(again.position.x), std::bit_cast<uint32_t>(live.position.x));
    EXPECT_EQ(std::bit_cast<uint32_t>(again.position.y), std::bit_cast<uint32_t>(live.position.y));
    EXPECT_EQ(again.hash, live.hash);

    // The run without the replay's input ends elsewhere, so the input is what decided it.
    const Outcome idle = play(nullptr, nullptr, nullptr);
    EXPECT_NE(idle.hash, live.hash);
}

TEST_F(ReplayPlayback, APlaybackThatDiffersSaysTheFirstFrameWhereItParts) {
    ReplayRecorder recorder;
    play(&recorder, nullptr, playerInput);
    const auto file = recorder.finish();
    ASSERT_TRUE(file);
    for (const int pushed : {1, 37, 150}) {
        SCOPED_TRACE(pushed);
        ReplayPlayer player(*file);
        play(nullptr, &player, [&](int i) {
            if (i == pushed) Engine::current().find("Crate")->getComponent<Rigidbody2D>()->addForce({0, 3}, ForceMode2D::Impulse);
        });
        ASSERT_TRUE(player.partedAt());
        // A one-byte hash per frame can miss a frame in 256; the push shows at once here.
        EXPECT_EQ(*player.partedAt(), static_cast<uint64_t>(pushed));
        EXPECT_EQ(player.partedBecause(), "the world differs from the recording's");
    }
}

TEST_F(ReplayPlayback, AReplayWhoseButtonIsGoneSaysWhichPathFoundNothing) {
    ReplayRecorder recorder;
    play(&recorder, nullptr, playerInput);
    const auto file = recorder.finish();
    ASSERT_TRUE(file);
    ReplayPlayer player(*file);
    play(nullptr, &player, [](int i) {
        if (i == 2) Engine::current().destroy(*Engine::current().find("Kick"));
    });
    ASSERT_TRUE(player.partedAt());
    EXPECT_EQ(*player.partedAt(), 70u); // the update's own press comes first
    EXPECT_EQ(player.partedBecause(), "no button at /Kick to press");
}

TEST_F(ReplayPlayback, ASnapshotAndAFinishInsideAFrameAreReplaysOfTheFramesThatEnded) {
    // Taken between frames 90 and 91 (a bug report), and inside frame 120's update (a scene
    // change ends the recording there): frame 120 had not ended, so it is not in the replay.
    ReplayRecorder recorder;
    std::optional<replay::File> snapshot, finished;
    play(&recorder, nullptr, [&](int i) {
        playerInput(i);
        if (i == 91) snapshot = recorder.snapshot();
        if (i == 120)
            Engine::current().activeScene().createObject("Leaver").addComponent<Probe>().onUpdate = [&] {
                if (!finished) finished = recorder.finish();
            };
    });
    ASSERT_TRUE(snapshot);
    ASSERT_TRUE(finished);
    EXPECT_EQ(snapshot->header.frames, 90u);
    EXPECT_EQ(finished->header.frames, 119u);
    for (const replay::File* f : {&*snapshot, &*finished}) {
        const std::vector<uint8_t> bytes = f->encode();
        std::string error;
        const auto loaded = replay::File::parse(bytes.data(), bytes.size(), error);
        ASSERT_TRUE(loaded) << error;
        ReplayPlayer player(*loaded);
        play(nullptr, &player, nullptr);
        EXPECT_TRUE(player.finished());
        EXPECT_TRUE(player.agrees()) << f->header.frames << " frames: parted at "
                                     << player.partedAt().value_or(0) << ": " << player.partedBecause();
        EXPECT_GE(player.checkpointsMatched(), 2) << f->header.frames;

    }
}

// Asks for a rewarded video on frame 20 (a watched one kicks the crate) and an interstitial on
// frame 30, and draws from the game's generator whenever an advert closes.
class Asker : public Component {
    ENGINE_COMPONENT(Asker)
public:
    int frames = 0;
    void update() override {
        ++frames;
        auto kick = [](float up) {
            if (GameObject* c = Engine::current().find("Crate"))
                c->getComponent<Rigidbody2D>()->addForce({Random::range(-1.f, 1.f), up}, ForceMode2D::Impulse);
        };
        if (frames == 20) adService().showRewarded(this, [kick](bool done, const std::string&) { kick(done ? 5.f : 1.f); });
        if (frames == 30) adService().showInterstitial(this, [kick](const std::string&) { kick(2.f); });
    }
};

TEST_F(ReplayPlayback, AdvertsAnswerInPlaybackWhenAndHowTheyDidInTheRecording) {
    // The rewarded video closes, watched, half a second after it was asked for; the interstitial
    // closes inside its request.
    auto scripted = [](bool rewardedWatched) {
        setAdService(std::make_unique<ScriptedAdService>(ScriptedAdAnswer{true, true, 0},
                                                         ScriptedAdAnswer{true, rewardedWatched, 0.5}));
    };
    auto withAsker = [](int i) {
        if (i == 1) Engine::current().activeScene().createObject("Asker").addComponent<Asker>();
    };
    scripted(true);
    ReplayRecorder recorder;
    Outcome live;
    {
        // The recording runs with the recorder in front of the real service.
        auto inner = takeAdService();
        setAdService(std::make_unique<ReplayAdService>(std::move(inner), recorder));
        live = play(&recorder, nullptr, withAsker);
        setAdService(nullptr);
    }
    const auto file = recorder.finish();
    ASSERT_TRUE(file);

    ReplayPlayer player(*file);
    setAdService(std::make_unique<ReplayAdService>(player));
    const Outcome again = play(nullptr, &player, withAsker);
    EXPECT_TRUE(player.agrees()) << "parted at " << player.partedAt().value_or(0) << ": " << player.partedBecause();
    EXPECT_EQ(again.hash, live.hash);
    setAdService(nullptr);

    // Answered by a live service instead (the video closed early), the playback parts where
    // the answer differs: half a second after frame 20.
    scripted(false);
    ReplayPlayer live2(*file);
    play(nullptr, &live2, withAsker);
    ASSERT_TRUE(live2.partedAt());
    EXPECT_GE(*live2.partedAt(), 50u);
    EXPECT_LE(*live2.partedAt(), 52u);
    setAdService(nullptr);
}

// An advert service that rolls the game's dice for its fill, as the house adverts do: a video
// is ready (and watched at once), an interstitial is not.
class DiceAdService final : public AdService {
public:
    bool showInterstitial(const Component*, OnClosed) override {
        Random::value();
        Random::value();
        return false;
    }
    bool showRewarded(const Component*, OnResult onResult) override {
        Random::value();
        onResult(true, "Dice");
        return true;
    }
    void showBanner() override {}
    void hideBanner() override {}
};

TEST_F(ReplayPlayback, AnAdvertServiceThatDrawsFromTheGamesGeneratorIsReplayedDrawForDraw) {
    auto withAsker = [](int i) {
        if (i == 1) Engine::current().activeScene().createObject("Asker").addComponent<Asker>();
    };
    ReplayRecorder recorder;
    setAdService(std::make_unique<ReplayAdService>(std::make_unique<DiceAdService>(), recorder));
    const Outcome live = play(&recorder, nullptr, withAsker);
    setAdService(nullptr);
    const auto file = recorder.finish();
    ASSERT_TRUE(file);
    ReplayPlayer player(*file);
    setAdService(std::make_unique<ReplayAdService>(player));
    const Outcome again = play(nullptr, &player, withAsker);
    setAdService(nullptr);
    EXPECT_TRUE(player.agrees()) << "parted at " << player.partedAt().value_or(0) << ": " << player.partedBecause();
    EXPECT_EQ(again.hash, live.hash);
}

TEST_F(ReplayPlayback, AFinishedRecordingGivesItsFramesOnce) {
    ReplayRecorder recorder;
    Engine engine;
    recorder.install();
    recorder.beginBeforeFrame(engine, replay::Header{"b", "p", 0, "Untitled", 1, {}, false, {}, {}, 0, 60});
    engine.stepFrames(3);
    EXPECT_EQ(recorder.frames(), 3u);
    const auto file = recorder.finish();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->header.frames, 3u);
    EXPECT_FALSE(recorder.recording());
    EXPECT_FALSE(recorder.finish()) << "a finished recording gives nothing more";
    recorder.uninstall();
}

} // namespace
} // namespace engine
