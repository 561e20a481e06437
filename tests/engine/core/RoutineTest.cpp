/*
 * Drives coroutine routines through an engine stepped by hand and checks when they resume, who
 * keeps them alive and that their state stays their own. A component starts a routine, the test
 * advances frames or real seconds, and the routine leaves its trace in counters or a shared list
 * of strings that the test then compares. The tests rely on startRoutine running the body up to
 * its first wait before it returns, so whatever a routine does before that wait is visible without
 * a frame. Time is static state shared by all engines, so time settings are made after the engine
 * they are meant for is built.
 */
#include "Probe.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

class Waiter : public Component {
    ENGINE_COMPONENT(Waiter)
public:
    // Stays -1 until a wait routine gets past its wait, so the tests read -1 as "still waiting".
    int64_t doneFrame = -1;
    double doneReal = -1;
    int steps = 0;
    // Borrowed from the test, not owned. The frame callbacks skip a null pointer, but the routines
    // that log do not check it, so it must be set before one of them starts.
    std::vector<std::string>* phases = nullptr;

    Routine waitGame(float s) {
        co_await waitSeconds(s);
        doneFrame = Time::frameCount;
        doneReal = Time::realtimeSinceStartup;
    }
    Routine waitReal(float s) {
        co_await waitRealSeconds(s);
        doneFrame = Time::frameCount;
        doneReal = Time::realtimeSinceStartup;
    }
    // Never ends by itself, so it lives until something stops it. The wait comes before the count,
    // so steps equals the number of frames run since the start, not one more.
    Routine ticker() {
        for (;;) {
            co_await nextFrame();
            ++steps;
        }
    }
    Routine phaseProbe() {
        phases->push_back("started");
        co_await nextFrame();
        phases->push_back("nextFrame");
        co_await endOfFrame();
        phases->push_back("endOfFrame");
    }
    Routine inner() {
        co_await waitRealSeconds(0.5f);
        phases->push_back("inner done");
    }
    // Awaiting inner() starts it as a routine of its own, which goes on running even if this one
    // is stopped.
    Routine outer() {
        phases->push_back("outer start");
        co_await inner();
        phases->push_back("outer after inner");
    }
    void update() override {
        if (phases) phases->push_back("update");
    }
    void lateUpdate() override {
        if (phases) phases->push_back("lateUpdate");
    }
};

// Members are initialised in the order declared: the engine has to exist before the object, and
// the object before its component.
struct Routines : ::testing::Test {
    Engine engine;
    GameObject& go = engine.activeScene().createObject("W");
    Waiter& w = go.addComponent<Waiter>();
};

} // namespace

TEST_F(Routines, RealSecondWaitEndsAtTimeScaleZeroButAGameSecondWaitNever) {
    Waiter& w2 = engine.activeScene().createObject("W2").addComponent<Waiter>();
    Time::timeScale = 0;
    const double start = Time::realtimeSinceStartup;
    w.startRoutine(w.waitReal(0.5f));
    w2.startRoutine(w2.waitGame(0.5f));
    // 0.48 s is short of the 0.5 s wait; the next 0.03 s brings the total to 0.51 s, enough to
    // pass it by a frame.
    engine.stepRealSeconds(0.48);
    EXPECT_EQ(w.doneFrame, -1);
    engine.stepRealSeconds(0.03);
    EXPECT_NE(w.doneFrame, -1);
    EXPECT_GE(w.doneReal - start, 0.5 - 1e-9);
    EXPECT_LT(w.doneReal - start, 0.5 + 1.0 / 60 + 1e-9) << "ends on the first frame past the wait";
    engine.stepRealSeconds(30);
    EXPECT_EQ(w2.doneFrame, -1) << "game time does not move at time scale 0";
}

TEST_F(Routines, GameSecondWaitStretchesUnderSlowMotion) {
    struct Case {
        float scale;
        double realExpected;
    };
    // The expected real time is the 1 s wait divided by the scale: 1 / 0.05 = 20 s. The checks
    // fall at 18 s, still waiting, and at 21.02 s, done. The fixed 0.02 s leaves room for one more
    // frame when the wait is short.
    for (Case c : {Case{1.f, 1.0}, Case{0.05f, 20.0}, Case{2.f, 0.5}}) {
        Engine e;
        Waiter& x = e.activeScene().createObject("X").addComponent<Waiter>();
        Time::timeScale = c.scale;
        x.startRoutine(x.waitGame(1.0f));
        e.stepRealSeconds(c.realExpected * 0.9);
        EXPECT_EQ(x.doneFrame, -1) << "scale " << c.scale;
        e.stepRealSeconds(c.realExpected * 0.15 + 0.02);
        EXPECT_NE(x.doneFrame, -1) << "scale " << c.scale;
    }
}

TEST_F(Routines, NextFrameAndEndOfFrameLandInTheirPhases) {
    std::vector<std::string> phases;
    w.phases = &phases;
    engine.frame(); // start() etc.
    phases.clear();
    w.startRoutine(w.phaseProbe());
    engine.frame();
    EXPECT_EQ(phases, (std::vector<std::string>{"started", "update", "nextFrame", "lateUpdate", "endOfFrame"}));
}

TEST_F(Routines, AwaitingAnotherRoutineResumesWhenItEnds) {
    std::vector<std::string> phases;
    // The lambda captures nothing and takes its pointers as parameters, because parameters are
    // copied into the coroutine's frame while captures would die with the temporary lambda. It has
    // no wait, so phases is set before outer() starts and writes to it.
    w.startRoutine([](std::vector<std::string>* p, Waiter* self) -> Routine {
        self->phases = p;
        co_return;
    }(&phases, &w));
    w.startRoutine(w.outer());
    engine.stepRealSeconds(0.45);
    // The component logs its own callbacks every frame; they are removed so that only the
    // routines' lines are compared.
    std::erase(phases, "update");
    std::erase(phases, "lateUpdate");
    EXPECT_EQ(phases, (std::vector<std::string>{"outer start"}));
    engine.stepRealSeconds(0.1);
    std::erase(phases, "update");
    std::erase(phases, "lateUpdate");
    EXPECT_EQ(phases, (std::vector<std::string>{"outer start", "inner done", "outer after inner"}));
}

TEST_F(Routines, OwnershipTable) {
    struct Case {
        const char* action;
        bool keepsRunning;
    };
    for (Case c : {Case{"disable component", true}, Case{"deactivate self", false}, Case{"deactivate parent", false},
                   Case{"destroy object", false}, Case{"deactivate and reactivate", false}}) {
        Engine e;
        auto& parent = e.activeScene().createObject("Parent");
        auto& obj = e.activeScene().createObject("Obj", &parent.transform());
        auto& x = obj.addComponent<Waiter>();
        x.startRoutine(x.ticker());
        e.stepFrames(2);
        ASSERT_EQ(x.steps, 2);
        // Made a std::string so that == compares the text and not the pointers.
        std::string a = c.action;
        if (a == "disable component") x.setEnabled(false);
        if (a == "deactivate self") obj.setActive(false);
        if (a == "deactivate parent") parent.setActive(false);
        if (a == "destroy object") e.destroy(obj);
        // Reactivating must not bring the routine back: deactivation ended it for good.
        if (a == "deactivate and reactivate") {
            obj.setActive(false);
            obj.setActive(true);
        }
        // Taken after the action, and empty once the component is gone, so that steps is not read
        // from a destroyed object.
        Ref<Waiter> ref(x);
        e.stepFrames(3);
        // Two steps before the action plus three frames after it give 5 if the routine lives on,
        // and 2 if it stopped.
        if (c.keepsRunning) {
            EXPECT_EQ(ref->steps, 5) << a;
        } else if (ref) {
            EXPECT_EQ(ref->steps, 2) << a;
        }
        // Also covers the destroyed object, whose step count can no longer be read.
        EXPECT_EQ(e.scheduler().liveCount(), c.keepsRunning ? 1u : 0u) << a;
    }
}

TEST_F(Routines, StartingOnAnInactiveObjectLogsAndDoesNothing) {
    log::LogCapture cap;
    go.setActive(false);
    RoutineHandle h = w.startRoutine(w.ticker());
    // A refused start still returns a handle that can be asked, and it reads as already done.
    EXPECT_TRUE(h.done());
    EXPECT_TRUE(cap.contains("inactive"));
    EXPECT_EQ(engine.scheduler().liveCount(), 0u);
}

TEST_F(Routines, ARoutineThatDeactivatesItsOwnObjectStopsSafely) {
    bool after = false;
    w.startRoutine([](GameObject* g, bool* flag) -> Routine {
        co_await nextFrame();
        g->setActive(false);
        *flag = true; // still runs to the next wait, then it is gone
        co_await nextFrame();
        *flag = false;
    }(&go, &after));
    // The first frame resumes the routine and deactivates the object. The other three would give
    // it time to clear the flag if it were wrongly resumed.
    engine.stepFrames(4);
    EXPECT_TRUE(after);
    EXPECT_EQ(engine.scheduler().liveCount(), 0u);
}

namespace {
Routine longInner(std::vector<std::string>* p) {
    co_await waitRealSeconds(5.f);
    p->push_back("long inner done");
}
Routine longOuter(std::vector<std::string>* p) {
    co_await longInner(p);
    p->push_back("long outer after inner");
}
} // namespace

TEST_F(Routines, AStoppedWaiterIsNotWokenThroughItsReusedSlot) {
    std::vector<std::string> phases;
    engine.frame();
    // outer waits on inner; stopping outer frees its slot while inner still runs.
    Waiter& other = engine.activeScene().createObject("Other").addComponent<Waiter>();
    other.phases = &phases;
    RoutineHandle outer = other.startRoutine(other.outer());
    // Only outer ends here. Its child still finishes after 0.5 s, and must then not wake whichever
    // routine now sits in the slot.
    other.stopRoutine(outer);
    // The next routine takes over outer's slot and waits on a long child of its own.
    w.startRoutine(longOuter(&phases));
    // Drops "outer start", written as soon as outer was started.
    phases.clear();
    engine.stepRealSeconds(1.0); // inner ends here
    std::erase(phases, "update");
    std::erase(phases, "lateUpdate");
    EXPECT_EQ(phases, (std::vector<std::string>{"inner done"})) << "the long routine must still be waiting";
    engine.stepRealSeconds(4.5);
    std::erase(phases, "update");
    std::erase(phases, "lateUpdate");
    EXPECT_EQ(phases, (std::vector<std::string>{"inner done", "long inner done", "long outer after inner"}));
}

namespace {
// Waits on a routine that is already running, through its handle, rather than starting a child, so
// several routines can wait on the same one.
Routine awaitHandle(RoutineHandle h, std::vector<std::string>* p, const char* who) {
    co_await h;
    p->push_back(who);
}
} // namespace

TEST_F(Routines, EveryRoutineAwaitingOneHandleResumesWhenItEnds) {
    std::vector<std::string> phases;
    engine.frame();
    RoutineHandle inner = w.startRoutine(longInner(&phases));
    w.startRoutine(awaitHandle(inner, &phases, "first"));
    w.startRoutine(awaitHandle(inner, &phases, "second"));
    engine.stepRealSeconds(5.1);
    // The waiters resume in the order they began to wait.
    EXPECT_EQ(phases, (std::vector<std::string>{"long inner done", "first", "second"}));
}

// Frames where no wait can end pass the routines by: a wait that begins later, beside long
// ones, must still end on its frame.
TEST_F(Routines, ShortWaitsBesideLongOnesEndOnTime) {
    Waiter& longGame = engine.activeScene().createObject("L1").addComponent<Waiter>();
    Waiter& longReal = engine.activeScene().createObject("L2").addComponent<Waiter>();
    Waiter& late = engine.activeScene().createObject("S").addComponent<Waiter>();
    longGame.startRoutine(longGame.waitGame(10));
    longReal.startRoutine(longReal.waitReal(10));
    engine.stepRealSeconds(1);
    const double start = Time::realtimeSinceStartup;
    w.startRoutine(w.waitGame(0.2f));
    late.startRoutine(late.waitReal(0.3f));
    // Counted from start, the checks fall at 0.15 s (both waiting), 0.22 s (the 0.2 s game wait is
    // over) and 0.32 s (the 0.3 s real wait is over too). Time scale is 1, so both clocks advance
    // alike.
    engine.stepRealSeconds(0.15);
    EXPECT_EQ(w.doneFrame, -1);
    engine.stepRealSeconds(0.07);
    EXPECT_NE(w.doneFrame, -1) << "a game-time wait begun after the long ones";
    EXPECT_EQ(late.doneFrame, -1);
    engine.stepRealSeconds(0.1);
    EXPECT_NE(late.doneFrame, -1) << "a real-time wait begun after the long ones";
    EXPECT_LT(late.doneReal - start, 0.3 + 1.0 / 60 + 1e-9);

    // Waits for a frame phase must also be served while the only other waits are seconds away.
    std::vector<std::string> phases;
    w.phases = &phases;
    w.startRoutine(w.phaseProbe());
    engine.frame();
    std::erase(phases, "update");
    std::erase(phases, "lateUpdate");
    EXPECT_EQ(phases, (std::vector<std::string>{"started", "nextFrame", "endOfFrame"}));
    // The probe has ended by now, so nothing that uses the pointer unchecked is left.
    w.phases = nullptr;
    w.startRoutine(w.ticker());
    engine.stepFrames(3);
    EXPECT_EQ(w.steps, 3);
    EXPECT_EQ(longGame.doneFrame, -1);
    EXPECT_EQ(longReal.doneFrame, -1);
    engine.stepRealSeconds(10);
    EXPECT_NE(longGame.doneFrame, -1);
    EXPECT_NE(longReal.doneFrame, -1);
}

namespace {
// Routines whose frames hold their own locals across waits: a big one and a small one.
class Keeper : public Component {
    ENGINE_COMPONENT(Keeper)
public:
    std::vector<int> intact; ///< seeds of the routines that found their locals as they left them
    std::vector<int> spoilt;
    Routine big(int seed, int frames) {
        // Used on both sides of the wait, so the array has to live in the coroutine frame, which
        // makes that frame large. Seed 1 fills it with 1000 to 1299 and seed 2 with 2000 to 2299,
        // so values from another routine can't pass for its own.
        int kept[300];
        for (int i = 0; i < 300; ++i) kept[i] = seed * 1000 + i;
        for (int f = 0; f < frames; ++f) co_await nextFrame();
        bool ok = true;
        for (int i = 0; i < 300; ++i) ok = ok && kept[i] == seed * 1000 + i;
        (ok ? intact : spoilt).push_back(seed);
    }
    Routine small(int seed, int frames) {
        const int kept = seed * 7;
        for (int f = 0; f < frames; ++f) co_await nextFrame();
        (kept == seed * 7 ? intact : spoilt).push_back(seed);
    }
};
} // namespace

// Frames of ended routines are used again for new ones: routines started while others of the
// same size still wait, and again after they ended, each keep their own locals.
TEST(RoutineFrames, ReusedFramesNeverMixTwoRoutines) {
    Engine engine;
    Keeper& k = engine.activeScene().createObject("K").addComponent<Keeper>();
    int seed = 1;
    std::vector<int> started;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 6; ++i) {
            // In round 0 the six routines wait 1, 4, 2, 5, 3 and 1 frames. Three have ended when
            // the next round starts two frames later, and three still hold their frames.
            const int frames = 1 + (i * 3 + round) % 5; // they end at different frames
            started.push_back(seed);
            // Only the chosen branch is evaluated, so seed advances once per routine and matches
            // the value just recorded.
            k.startRoutine(i % 2 ? k.small(seed++, frames) : k.big(seed++, frames));
        }
        engine.stepFrames(2); // some end, some still wait when the next round starts
    }
    // The longest wait is 5 frames, so by now every routine has ended.
    engine.stepFrames(8);
    EXPECT_TRUE(k.spoilt.empty()) << k.spoilt.size() << " routines found their locals changed";
    // Routines report in the order they end, while started is ascending. Equal lists then show
    // that each routine finished exactly once with its locals intact.
    std::sort(k.intact.begin(), k.intact.end());
    EXPECT_EQ(k.intact, started);
}
