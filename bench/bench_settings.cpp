// Cost of SettingsStore::save() on the calling thread during a burst of saves, and how many
// file writes the burst turns into once the background writer coalesces them.
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
constexpr int kSavesPerBurst = 1000;

// A store about the size of a full game's progress: stars and unlocks per level, owned items,
// missions, settings.
void fillLikeAGame(engine::SettingsStore& store, int keys) {
    for (int i = 0; i < keys; ++i) {
        const std::string key = "KEY_" + std::to_string(i);
        switch (i % 4) {
        case 0:
            store.setString(key, "Mode" + std::to_string(i));
            break;
        case 1:
            store.setFloat(key, float(i) * 0.1f);
            break;
        default:
            store.setInt(key, i);
            break;
        }
    }
}

void BM_SaveBurst(benchmark::State& state) {
    engine::log::setConsoleLevel(spdlog::level::warn);
    const fs::path dir =
        fs::temp_directory_path() / ("ragfight-bench-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        engine::SettingsStore store(dir);
        fillLikeAGame(store, int(state.range(0)));
        store.save();
        store.flush();

        double secondsInSave = 0;
        uint64_t writes = 0;
        int coins = 0;
        for (auto _ : state) {
            const uint64_t writesBefore = store.writeCount();
            double burstSeconds = 0;
            for (int i = 0; i < kSavesPerBurst; ++i) {
                store.setInt("COINS", ++coins);
                const auto start = std::chrono::steady_clock::now();
                store.save();
                burstSeconds +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
            state.SetIterationTime(burstSeconds); // only the time spent inside save()
            store.flush();
            writes += store.writeCount() - writesBefore;
            secondsInSave += burstSeconds;
        }
        const double bursts = double(state.iterations());
        state.counters["us_per_save"] = secondsInSave * 1e6 / (bursts * kSavesPerBurst);
        state.counters["file_writes_per_burst"] = double(writes) / bursts;
        state.counters["saves_per_burst"] = kSavesPerBurst;
    }
    fs::remove_all(dir);
}

BENCHMARK(BM_SaveBurst)->Arg(16)->Arg(256)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

} // namespace

BENCHMARK_MAIN();
