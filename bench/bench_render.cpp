// Frame cost of the renderer: many stick-figure shapes (and a few particle bursts) drawn through
// the render system, on the offscreen software target and on the null backend of headless runs.
// Counters report sprites, particles and backend geometry calls per frame.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace engine;

struct World {
    Engine engine;
    std::unique_ptr<RenderBackend> backend;
    std::unique_ptr<RenderSystem> system;

    World(bool software, int sprites, int particles) {
        log::setConsoleLevel(spdlog::level::warn);
        Random::seed(7);
        if (software)
            backend = SdlRenderBackend::createOffscreen(1280, 720);
        else
            backend = std::make_unique<NullRenderBackend>(1280, 720);
        system = std::make_unique<RenderSystem>(*backend);
        GameObject& cam = engine.activeScene().createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -10});
        cam.addComponent<Camera>().orthographicSize = 8;
        // Body parts: thin capsules and boxes, round heads, a spread of sorting orders.
        const SpriteShape shapes[] = {SpriteShape::Capsule, SpriteShape::Box, SpriteShape::Circle,
                                      SpriteShape::RoundedBox};
        for (int i = 0; i < sprites; ++i) {
            GameObject& go = engine.activeScene().createObject("part");
            go.transform().setPosition({Random::range(-13, 13), Random::range(-7, 7), 0});
            go.transform().setRotation(Random::range(0, 360));
            auto& r = go.addComponent<SpriteRenderer>();
            r.shape = shapes[i % 4];
            r.size = r.shape == SpriteShape::Circle ? Vec2{0.8f, 0.8f} : Vec2{0.3f, 1.2f};
            r.color = {Random::value(), Random::value(), Random::value(), 1};
            r.sortingOrder = i % 4;
        }
        // Particle effects of 50 each, caught mid-flight.
        for (int left = particles; left > 0; left -= 50) {
            GameObject& go = engine.activeScene().createObject("sparks");
            go.setActive(false);
            go.transform().setPosition({Random::range(-10, 10), Random::range(-5, 5), 0});
            auto& ps = go.addComponent<ParticleSystem>();
            ps.burstCount = left < 50 ? left : 50;
            ps.startLifetime = 100; // stays alive for the whole run
            ps.startSpeed = 3;
            ps.endSize = 0.2f;
            ps.sortingOrder = 5;
            go.setActive(true);
            ps.simulate(0.2f);
        }
    }
};

void report(benchmark::State& state, const RenderSystem& sys) {
    const auto& f = sys.lastFrame();
    state.counters["sprites"] = f.sprites;
    state.counters["particles"] = f.particles;
    state.counters["geometryCalls"] = f.geometryCalls;
}

void BM_FrameSoftware(benchmark::State& state) {
    World w(true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        w.system->render();
        benchmark::ClobberMemory();
    }
    report(state, *w.system);
}
// 1,000 sprites; and a fight-sized frame: 200 sprites and 500 particles at 1280 × 720.
BENCHMARK(BM_FrameSoftware)->Args({0, 0})->Args({1000, 0})->Args({200, 500})->Unit(benchmark::kMillisecond);

void BM_FrameNull(benchmark::State& state) {
    World w(false, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        w.system->render();
        benchmark::ClobberMemory();
    }
    report(state, *w.system);
}
BENCHMARK(BM_FrameNull)->Args({1000, 0})->Args({200, 500})->Unit(benchmark::kMicrosecond);

// The CPU side alone: sorting and batching into the draw list, rasterising skipped.
void BM_BuildBatchesOnly(benchmark::State& state) {
    World w(true, static_cast<int>(state.range(0)), 0);
    class CountingBackend final : public RenderBackend {
    public:
        int width() const override { return 1280; }
        int height() const override { return 720; }
        void clear(const Color&) override {}
        void drawTriangles(const TexturePtr&, std::span<const Vertex>, std::span<const int> i) override {
            ++m_stats.geometryCalls;
            m_stats.triangles += static_cast<int>(i.size() / 3);
        }
        void setClipRect(std::optional<IntRect>) override {}
        void present() override {}
        bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    } counting;
    w.system->setBackend(counting);
    for (auto _ : state) {
        w.system->render();
        benchmark::ClobberMemory();
    }
    report(state, *w.system);
}
BENCHMARK(BM_BuildBatchesOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A whole fight frame as the HUD sees it: 200 sprites, 500 particles and 50 unchanged texts
// (the UI's canvas pass) at 1280 × 720 on the software target. Unchanged texts must make no
// new glyph images and upload no textures after the first frame.
void BM_FightFrameWithTexts(benchmark::State& state) {
    World w(true, 200, 500);
    UiSystem ui;
    ui.attachTo(*w.system);
    GameObject& canvas = w.engine.activeScene().createObject("Canvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>();
    std::vector<Text*> texts;
    for (int i = 0; i < 50; ++i) {
        GameObject& go = w.engine.activeScene().createObject("Label", &canvas.transform());
        auto& rt = go.addComponent<RectTransform>();
        rt.anchoredPosition = {-800.f + (i % 10) * 180.f, -400.f + (i / 10) * 180.f};
        rt.sizeDelta = {170, 60};
        auto& t = go.addComponent<Text>();
        t.text = "HEAD PUNCH " + std::to_string(i);
        t.fontSize = 24;
        texts.push_back(&t);
    }
    w.system->render(); // first frame makes the glyph images
    auto builds = [&] {
        int n = 0;
        for (const Text* t : texts)
            n += t->rasterBuilds();
        return n;
    };
    const int before = builds();
    int uploads = 0;
    for (auto _ : state) {
        w.system->render();
        uploads += w.system->lastFrame().textureUploads;
        benchmark::ClobberMemory();
    }
    report(state, *w.system);
    state.counters["newTextImages"] = builds() - before;
    state.counters["textureUploads"] = uploads;
    ui.detach();
}
BENCHMARK(BM_FightFrameWithTexts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
