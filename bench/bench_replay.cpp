// What recording a match costs: a 60-second Arena match with the autoplay bot, recorded as the
// game records every match. The recorder's own work (its hooks in the frame loop, the input and
// the buttons, the world hash after every frame) is timed apart and given as a share of the
// whole frame (`record_share`), with the heap allocations made inside it per frame
// (`record_new_per_frame`, 0 but for the frames that press a button, which name its path:
// `press_frames`), and the replay's size (`bytes`, and `bytes_per_minute`). BM_ReplayPlayback
// plays the same match back and says whether it verified.
#include "engine/core/Log.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/replay/ReplayTap.h"
#include "game/match/MatchReplay.h"
#include "game/match/MatchRunner.h"
#include "game/services/AdsManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <optional>

namespace {
std::atomic<int64_t> g_allocations{0};
} // namespace

// The replaced operators pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

// Stands in front of the recorder and times every call it forwards.
class TimedTap final : public engine::ReplayTap {
public:
    explicit TimedTap(engine::ReplayRecorder& r) : m_r(r) {}
    double seconds = 0;
    int64_t allocations = 0;
    int64_t frames = 0;
    int64_t pressFrames = 0;
    int64_t allocatingFrames = 0;

    int64_t calls = 0;
    template <class F> auto timed(F&& f) {
        ++calls;
        const int64_t before = g_allocations.load(std::memory_order_relaxed);
        const auto start = Clock::now();
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
            m_frameAllocations += g_allocations.load(std::memory_order_relaxed) - before;
        } else {
            auto v = f();
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
            m_frameAllocations += g_allocations.load(std::memory_order_relaxed) - before;
            return v;
        }
    }
    double frameBegins(double now) override {
        m_frameAllocations = 0;
        m_pressed = false;
        return timed([&] { return m_r.frameBegins(now); });
    }
    bool advertHolds(bool showing) override { return timed([&] { return m_r.advertHolds(showing); }); }
    void phaseEnded(engine::FramePhase p) override { timed([&] { m_r.phaseEnded(p); }); }
    void frameEnded() override {
        timed([&] { m_r.frameEnded(); });
        ++frames;
        allocations += m_frameAllocations;
        if (m_pressed) ++pressFrames;
        else if (m_frameAllocations > 0) ++allocatingFrames;
    }
    float axisRead(int axis, float value) override { return timed([&] { return m_r.axisRead(axis, value); }); }
    void buttonPressed(const engine::GameObject& b) override {
        m_pressed = true;
        timed([&] { m_r.buttonPressed(b); });
    }

private:
    engine::ReplayRecorder& m_r;
    int64_t m_frameAllocations = 0;
    bool m_pressed = false;
};

std::optional<engine::replay::File> g_recorded;

void BM_ReplayRecording(benchmark::State& state) {
    engine::log::setConsoleLevel(spdlog::level::err);
    AdsManager::useScriptedAds(); // adverts answer at once, as in ragfight sim
    double recordSeconds = 0, frameSeconds = 0, bytes = 0;
    int64_t calls = 0;
    int64_t frames = 0, allocations = 0, pressFrames = 0, allocatingFrames = 0;
    for (auto _ : state) {
        engine::ReplayRecorder recorder;
        TimedTap timed(recorder);
        MatchRunOptions o;
        o.scene = "Arena";
        o.autoplay = true;
        o.seed = 7;
        o.seconds = 60;
        o.stopAtOutcome = false;
        o.trackBounds = false;
        o.measureFight = false;
        o.recorder = &recorder;
        bool first = true;
        Clock::time_point start;
        o.afterFrame = [&](engine::Engine&) {
            if (first) { // the scene's set-up frame is left out
                first = false;
                engine::setReplayTap(&timed);
                timed.seconds = 0;
                timed.calls = 0;
                start = Clock::now();
            }
            return true;
        };
        const MatchResult r = runMatch(o);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        engine::setReplayTap(nullptr);
        if (!r.ok) {
            state.SkipWithError(("the Arena did not run: " + r.error).c_str());
            return;
        }
        g_recorded = recorder.finish();
        bytes = g_recorded ? static_cast<double>(g_recorded->encode().size()) : 0;
        recordSeconds += timed.seconds;
        calls += timed.calls;
        frameSeconds += wall;
        frames += timed.frames;
        allocations += timed.allocations;
        pressFrames += timed.pressFrames;
        allocatingFrames += timed.allocatingFrames;
    }
    // What the timing itself costs per call, measured the same way and taken off.
    {
        engine::ReplayRecorder idle;
        TimedTap calibrate(idle);
        constexpr int kCalls = 200000;
        for (int i = 0; i < kCalls; ++i) calibrate.timed([] {});
        const double perCall = calibrate.seconds / kCalls;
        recordSeconds = std::max(0.0, recordSeconds - perCall * static_cast<double>(calls));
    }
    state.counters["record_share"] = recordSeconds / frameSeconds;
    state.counters["record_us_per_frame"] = 1e6 * recordSeconds / static_cast<double>(std::max<int64_t>(1, frames));
    state.counters["frame_us"] = 1e6 * frameSeconds / static_cast<double>(std::max<int64_t>(1, frames));
    state.counters["record_new_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(1, frames));
    state.counters["press_frames"] = static_cast<double>(pressFrames);
    state.counters["other_allocating_frames"] = static_cast<double>(allocatingFrames);
    state.counters["bytes"] = bytes;
    state.counters["bytes_per_minute"] =
        g_recorded ? bytes / (static_cast<double>(g_recorded->header.frames) / 3600.0) : 0;
}

void BM_ReplayPlayback(benchmark::State& state) {
    engine::log::setConsoleLevel(spdlog::level::err);
    if (!g_recorded) {
        state.SkipWithError("run BM_ReplayRecording first");
        return;
    }
    bool verified = true;
    for (auto _ : state) {
        const MatchResult r = MatchReplay::playBack(*g_recorded, MatchRunOptions{});
        verified = verified && r.verified;
    }
    state.counters["verified"] = verified ? 1 : 0;
}

} // namespace

BENCHMARK(BM_ReplayRecording)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplayPlayback)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
