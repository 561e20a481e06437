// The level editor's frame with 200 pieces placed (and with the room alone, for the editor's own
// share) (fighters, weapons, hazards, ledges, waves,
// many of them breaking a rule and labelled so), drawn offscreen at 1280x720, beside a campaign
// fight's frame drawn the same way (Hazard_7 played by the autoplay bot): the editor standing
// still, the editor while a finger drags a fighter across the arena, and one edit (the whole
// level written, built, checked by the rules and shown again).
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/UiSystem.h"
#include "game/editor/EditorSession.h"
#include "game/editor/LevelEditor.h"
#include "game/match/CustomLevelPlay.h"
#include "game/match/MatchRunner.h"
#include "game/services/AdsManager.h"
#include "game/state/CustomLevelStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

/// 200 pieces over the room: ledges, spikes, both saws, 60 weapons, 38 enemies of every kind
/// and the player, waves.
LevelDocument twoHundredPieces() {
    LevelDocument doc;
    auto piece = [&](const char* prefab, const char* role, engine::Vec2 at) {
        LevelPiece p;
        p.prefab = prefab;
        p.role = role;
        p.position = at;
        p.health = 20;
        if (std::string(role) == "enemy") p.layer = "Enemy" + std::to_string(doc.pieces.size() % 6 + 1);
        if (std::string(role) == "spawner") {
            p.waveTemplates = {"fighters/wave_basic"};
            p.waveCount = 2;
        }
        doc.pieces.push_back(p);
    };
    piece("arena/room", "arena", {0, 0});
    piece("fighters/player", "player", {-12, -3});
    const char* kinds[][2] = {{"arena/ledge", "ledge"},         {"hazards/spikes", "spikes"},
                              {"hazards/saw_blade", "saw"},      {"hazards/saw_sliding", "slidingSaw"},
                              {"fighters/enemy_basic", "enemy"}, {"weapons/sword", "weapon"},
                              {"weapons/pistol", "weapon"},      {"fighters/enemy_heavy", "enemy"},
                              {"weapons/axe", "weapon"},         {"fighters/wave_basic", "spawner"}};
    const int counts[] = {20, 20, 20, 20, 19, 30, 15, 19, 15, 20};
    int n = 0;
    for (size_t k = 0; k < std::size(counts); ++k)
        for (int i = 0; i < counts[k]; ++i, ++n)
            piece(kinds[k][0], kinds[k][1], {-20.f + static_cast<float>(n % 20) * 2.1f, -11.f + static_cast<float>(n / 20) * 2.2f});
    return doc;
}

/// The first `n` of them (1: the room alone).
LevelDocument firstPieces(size_t n) {
    LevelDocument doc = twoHundredPieces();
    if (doc.pieces.size() > n) doc.pieces.resize(n);
    return doc;
}

/// Per frame: the whole of it, and the software rasterizer's drawing of it apart (the offscreen
/// target fills every pixel on the CPU, which a window's GPU does not).
struct FrameTimes {
    std::vector<double> ms, drawMs;
    static void put(benchmark::State& state, const std::string& name, std::vector<double> v) {
        if (v.empty()) return;
        std::sort(v.begin(), v.end());
        double sum = 0;
        for (double x : v)
            sum += x;
        state.counters[name + "_ms_mean"] = sum / static_cast<double>(v.size());
        state.counters[name + "_ms_p95"] = v[v.size() * 95 / 100];
        state.counters[name + "_ms_max"] = v.back();
    }
    void report(benchmark::State& state) const {
        put(state, "frame", ms);
        std::vector<double> game(ms.size());
        for (size_t i = 0; i < ms.size(); ++i)
            game[i] = ms[i] - drawMs[i];
        put(state, "nodraw", game);
        state.counters["frames"] = static_cast<double>(ms.size());
    }
};

/// Runs `scene` headless, drawing every frame offscreen; times frame and drawing together from
/// the second `fromSecond` on. `each` runs before each frame (input, edits).
MatchResult timeFrames(MatchRunOptions o, FrameTimes& times, const std::function<void(engine::Engine&, int)>& each = {}) {
    std::unique_ptr<engine::SdlRenderBackend> offscreen;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::UiSystem> ui;
    int frame = 0;
    Clock::time_point last{};
    o.afterFrame = [&](engine::Engine& e) {
        if (!render) {
            offscreen = engine::SdlRenderBackend::createOffscreen(1280, 720);
            render = std::make_unique<engine::RenderSystem>(*offscreen);
            ui = std::make_unique<engine::UiSystem>();
        }
        const Clock::time_point drawStart = Clock::now();
        render->draw();
        const Clock::time_point now = Clock::now();
        if (frame >= 60) {
            times.ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            times.drawMs.push_back(std::chrono::duration<double, std::milli>(now - drawStart).count());
        }
        ++frame;
        if (each) each(e, frame);
        last = Clock::now();
        return true;
    };
    MatchResult r = runMatch(o);
    ui.reset();
    render.reset();
    offscreen.reset();
    return r;
}

/// The editor opened on the 200-piece level as EDIT in MY LEVELS opens it.
MatchRunOptions editorRun(const std::filesystem::path& data, double seconds, size_t pieces = 200) {
    std::filesystem::remove_all(data);
    CustomLevelStore store(data);
    std::string error;
    const engine::ContentJson doc = engine::ContentJson::parse(writeLevel(firstPieces(pieces)).scene.dump());
    const auto id = store.create("Bench", doc, true, error);
    CustomLevelPlay::setLevelToEdit(id.value_or(""));
    MatchRunOptions o;
    o.scene = "LevelEditor";
    o.dataDir = data;
    o.seconds = seconds;
    o.stopAtOutcome = false;
    o.trackBounds = false;
    o.measureFight = false;
    return o;
}

void BM_EditorFrame(benchmark::State& state) {
    engine::log::setConsoleLevel(spdlog::level::err);
    AdsManager::useScriptedAds();
    const size_t placed = static_cast<size_t>(state.range(0));
    const bool dragging = state.range(1) == 1;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("ragfight-bench-editor-" + std::to_string(getpid()));
    FrameTimes times;
    size_t pieces = 0;
    for (auto _ : state) {
        const MatchResult r = timeFrames(editorRun(data, 5, placed), times, [&](engine::Engine&, int frame) {
            LevelEditor* ed = LevelEditor::Instance.get();
            if (!ed) return;
            pieces = EditorSession::document.pieces.size();
            if (!dragging || frame < 30 || EditorSession::document.pieces.size() < 2) return;
            // A finger on the player, sliding to and fro across the room.
            engine::Input& in = engine::Input::instance();
            const engine::Vec2 at = EditorSession::document.pieces[1].position;
            if (frame == 30) in.pointerDown(1, ed->toScreen(at));
            const float x = -12.f + 10.f * static_cast<float>((frame / 60) % 2 ? 60 - frame % 60 : frame % 60) / 60.f;
            in.pointerMove(1, ed->toScreen({x, -3}));
        });
        engine::Input::instance().reset();
        if (!r.ok) {
            state.SkipWithError(("editor did not run: " + r.error).c_str());
            break;
        }
    }
    std::filesystem::remove_all(data);
    times.report(state);
    state.counters["pieces"] = static_cast<double>(pieces);
}

void BM_EditorEdit(benchmark::State& state) {
    engine::log::setConsoleLevel(spdlog::level::err);
    AdsManager::useScriptedAds();
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("ragfight-bench-edit-" + std::to_string(getpid()));
    std::vector<double> ms;
    for (auto _ : state) {
        MatchRunOptions o = editorRun(data, 3);
        o.afterFrame = [&](engine::Engine&) {
            LevelEditor* ed = LevelEditor::Instance.get();
            if (!ed || EditorSession::document.pieces.empty()) return true;
            // One edit of a fighter: the whole level is rebuilt and checked again.
            EditorSession::selected = 1;
            const Clock::time_point t0 = Clock::now();
            ed->healthBy(5);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            return true;
        };
        const MatchResult r = runMatch(o);
        if (!r.ok) {
            state.SkipWithError(("editor did not run: " + r.error).c_str());
            break;
        }
    }
    std::filesystem::remove_all(data);
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["edit_ms_median"] = ms[ms.size() / 2];
        state.counters["edit_ms_max"] = ms.back();
        state.counters["edits"] = static_cast<double>(ms.size());
    }
}

void BM_CampaignFightFrame(benchmark::State& state) {
    engine::log::setConsoleLevel(spdlog::level::err);
    AdsManager::useScriptedAds();
    FrameTimes times;
    for (auto _ : state) {
        MatchRunOptions o;
        o.scene = "Hazard_7";
        o.autoplay = true;
        o.seed = 3;
        o.seconds = 30;
        o.stopAtOutcome = false;
        o.trackBounds = false;
        o.measureFight = false;
        const MatchResult r = timeFrames(o, times);
        if (!r.ok) {
            state.SkipWithError(("scene did not run: " + r.error).c_str());
            break;
        }
    }
    times.report(state);
}

} // namespace

BENCHMARK(BM_EditorFrame)->Args({1, 0})->Args({200, 0})->Args({200, 1})->ArgNames({"pieces", "dragging"})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EditorEdit)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CampaignFightFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
