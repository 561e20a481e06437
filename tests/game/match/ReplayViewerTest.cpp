// The controls of a replay watched in a window: how many frames each display turn runs at each
// speed, pause and single steps, seeks ahead (run on fast) and behind (the match must start
// again), the ends of the replay, and presses on the scrub bar.
#include "game/match/ReplayViewer.h"

#include <gtest/gtest.h>

namespace {

// Runs `turns` turns from `played`, as the window loop would, and returns the frames shown.
uint64_t runTurns(ReplayViewer& v, uint64_t played, int turns) {
    for (int i = 0; i < turns; ++i) {
        const int n = v.framesThisTurn(played);
        EXPECT_GE(n, 0);
        played += static_cast<uint64_t>(n);
    }
    return played;
}

TEST(ReplayViewer, EachSpeedRunsItsShareOfFramesPerTurn) {
    struct Case {
        int speedIndex;
        int turns;
        uint64_t frames;
    } cases[] = {{0, 40, 10}, {1, 40, 20}, {2, 40, 40}, {3, 40, 80}, {4, 40, 160}};
    for (const Case& c : cases) {
        ReplayViewer v(10000);
        v.setSpeedIndex(c.speedIndex);
        EXPECT_EQ(runTurns(v, 0, c.turns), c.frames) << "speed " << v.speed();
    }
}

TEST(ReplayViewer, SpeedsClampAndTheEndIsNeverOverrun) {
    ReplayViewer v(7);
    v.setSpeedIndex(99);
    EXPECT_EQ(v.speed(), 4.f);
    // 4x from frame 5 of 7: two frames, then nothing more however many turns.
    EXPECT_EQ(runTurns(v, 5, 10), 7u);
    v.setSpeedIndex(-3);
    EXPECT_EQ(v.speed(), 0.25f);
}

TEST(ReplayViewer, PauseHoldsAndAStepRunsExactlyOneFrame) {
    ReplayViewer v(100);
    v.togglePause();
    EXPECT_EQ(runTurns(v, 10, 30), 10u);
    v.step();
    EXPECT_TRUE(v.paused());
    EXPECT_EQ(runTurns(v, 10, 30), 11u);
    // A step at a slow speed is still one whole frame, at once.
    v.setSpeedIndex(0);
    v.step();
    EXPECT_EQ(v.framesThisTurn(11), 1);
    v.togglePause();
    EXPECT_FALSE(v.paused());
    EXPECT_EQ(runTurns(v, 12, 4), 13u);
}

TEST(ReplayViewer, ASeekAheadRunsOnFastAndStopsOnItsFrame) {
    ReplayViewer v(2000);
    v.setPaused(true);
    v.seekTo(1000);
    uint64_t played = 100;
    played += static_cast<uint64_t>(v.framesThisTurn(played));
    EXPECT_EQ(played, 100u + ReplayViewer::kSeekFramesPerTurn);
    played = runTurns(v, played, 20);
    EXPECT_EQ(played, 1000u);
    EXPECT_FALSE(v.seekTarget());
    EXPECT_FALSE(v.restartWanted());
    // Paused before the seek, paused after it.
    EXPECT_EQ(runTurns(v, played, 5), 1000u);
    // Past the end is the end.
    v.seekTo(99999);
    EXPECT_EQ(runTurns(v, played, 20), 2000u);
}

TEST(ReplayViewer, ASeekBehindAsksForARestartAndThenRunsToItsFrame) {
    ReplayViewer v(600);
    v.seekTo(120);
    EXPECT_EQ(v.framesThisTurn(300), 0);
    EXPECT_TRUE(v.restartWanted());
    // Nothing runs until the match has started again.
    EXPECT_EQ(v.framesThisTurn(300), 0);
    v.restarted();
    EXPECT_FALSE(v.restartWanted());
    // One fast turn to the frame, a turn that shows it, then on at 1x.
    EXPECT_EQ(runTurns(v, 0, 2), 120u);
    EXPECT_FALSE(v.seekTarget());
    EXPECT_FALSE(v.restartWanted());
    EXPECT_EQ(runTurns(v, 120, 3), 123u);
}

TEST(ReplayViewer, SeekingBackBySecondsCountsFromAPendingTarget) {
    ReplayViewer v(3600);
    v.seekBy(1000, -300);
    EXPECT_EQ(v.seekTarget(), 700u);
    v.seekBy(1000, -300); // pressed twice before the first seek is shown
    EXPECT_EQ(v.seekTarget(), 400u);
    v.seekBy(1000, -9000);
    EXPECT_EQ(v.seekTarget(), 0u);
}

TEST(ReplayViewer, KeysAndABarPressDriveIt) {
    const int w = 1280, h = 720;
    ReplayViewer v(6000);
    engine::Input in;
    in.keyDown(engine::key::Space);
    v.takeInput(in, 50, w, h);
    EXPECT_TRUE(v.paused());
    in.endFrame();
    in.keyDown(31); // "2": 0.5x
    v.takeInput(in, 50, w, h);
    EXPECT_EQ(v.speed(), 0.5f);
    in.endFrame();
    in.keyDown(engine::key::Escape);
    v.takeInput(in, 50, w, h);
    EXPECT_TRUE(v.closeWanted());
    in.endFrame();
    // A press at the bar's middle takes the knob; it follows the pointer and seeks where it is
    // let go, once. A press at the top of the screen takes nothing.
    const engine::Rect bar = ReplayViewer::barRect(w, h);
    const float y = bar.y + bar.h * 0.5f;
    ReplayViewer b(6000);
    in.pointerDown(0, {bar.x + bar.w * 0.5f, y});
    b.takeInput(in, 0, w, h);
    EXPECT_EQ(b.knobHeldAt(), 3000u);
    EXPECT_FALSE(b.seekTarget());
    in.endFrame();
    in.pointerMove(0, {bar.x + bar.w * 0.25f, bar.y - 200}); // off the bar, still held
    b.takeInput(in, 0, w, h);
    EXPECT_EQ(b.knobHeldAt(), 1500u);
    EXPECT_FALSE(b.seekTarget());
    in.endFrame();
    in.pointerUp(0, {bar.x + bar.w * 0.75f, y});
    b.takeInput(in, 0, w, h);
    EXPECT_FALSE(b.knobHeldAt());
    EXPECT_EQ(b.seekTarget(), 4500u);
    in.endFrame();
    // A tap (down and up in one frame) seeks at once.
    ReplayViewer t(6000);
    in.pointerDown(0, {bar.x, y});
    in.pointerUp(0, {bar.x, y});
    t.takeInput(in, 10, w, h);
    EXPECT_EQ(t.seekTarget(), 0u);
    in.endFrame();
    // A held knob whose pointer vanishes (focus lost) seeks where it was.
    ReplayViewer g(6000);
    in.pointerDown(0, {bar.x + bar.w, y});
    g.takeInput(in, 10, w, h);
    in.reset();
    g.takeInput(in, 10, w, h);
    EXPECT_EQ(g.seekTarget(), 6000u);
    ReplayViewer c(6000);
    in.pointerDown(0, {bar.x + bar.w * 0.5f, 20.f});
    c.takeInput(in, 0, w, h);
    in.pointerUp(0, {bar.x + bar.w * 0.5f, 20.f});
    c.takeInput(in, 0, w, h);
    EXPECT_FALSE(c.seekTarget());
    EXPECT_FALSE(c.knobHeldAt());
    EXPECT_EQ(b.frameAt(bar.x - 50, w, h), 0u);
    EXPECT_EQ(b.frameAt(bar.x + bar.w + 50, w, h), 6000u);
}

TEST(ReplayViewer, TheStatusLineSaysSpeedPlaceAndState) {
    ReplayViewer v(2460);
    v.setSpeedIndex(1);
    v.setPaused(true);
    EXPECT_EQ(v.statusLine(740), "0.5x   12.3 s / 41.0 s   frame 740 / 2460   PAUSED");
    v.setSpeedIndex(4);
    EXPECT_EQ(v.statusLine(2460), "4x   41.0 s / 41.0 s   frame 2460 / 2460   END");
}

} // namespace
