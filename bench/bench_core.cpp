// One frame with 10,000 components (update + lateUpdate) and 10,000 live routines resuming,
// counting heap allocations through a replaced global operator new; and the cost of a scene teardown.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

// The replaced global new/delete pair below is matched; GCC cannot see that across the inlined
// standard containers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<uint64_t> g_allocs{0};
}

void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {
class Ticker : public Component {
    ENGINE_COMPONENT(Ticker)
public:
    float acc = 0;
    void update() override { acc += Time::deltaTime; }
    void lateUpdate() override { acc *= 0.999f; }
};

class Looper : public Component {
    ENGINE_COMPONENT(Looper)
public:
    int n = 0;
    Routine loop() {
        for (;;) {
            co_await nextFrame();
            ++n;
        }
    }
};

void BM_FrameWithComponents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    for (int i = 0; i < count / 10; ++i) {
        auto& go = engine.activeScene().createObject("obj");
        for (int k = 0; k < 10; ++k) go.addComponent<Ticker>();
    }
    engine.stepFrames(3); // starts done, lists settled
    uint64_t before = g_allocs.load();
    for (auto _ : state) engine.frame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(g_allocs.load() - before) / double(state.iterations()));
    state.counters["us_per_100_components"] = benchmark::Counter(
        double(state.iterations()) * count / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithRoutines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    for (int i = 0; i < count / 10; ++i) {
        auto& go = engine.activeScene().createObject("obj");
        auto& l = go.addComponent<Looper>();
        for (int k = 0; k < 10; ++k) l.startRoutine(l.loop());
    }
    engine.stepFrames(3);
    uint64_t before = g_allocs.load();
    for (auto _ : state) engine.frame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(g_allocs.load() - before) / double(state.iterations()));
    state.counters["live_routines"] = double(engine.scheduler().liveCount());
}
BENCHMARK(BM_FrameWithRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace

// Tearing down a scene of N empty root objects (the engine going, as when a scene is left):
// the time must grow in proportion to N.
void BM_SceneTeardown(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        Scene& scene = engine->activeScene();
        for (int i = 0; i < n; ++i)
            scene.createObject("Empty");
        state.ResumeTiming();
        engine.reset();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_SceneTeardown)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
