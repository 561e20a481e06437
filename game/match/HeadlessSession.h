#pragma once
// What every headless run of the game (a sim match, a menu playthrough) sets up alike before
// its engine starts, and puts back after: the seed, a settings store of its own (a folder, or in
// memory), no sound device, fresh input and game time; and the content folder's physics settings
// and scenes loaded into its engine.
#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

class HeadlessSession {
public:
    /// Seeds the random generator (`seed`, or from the clock) and makes the store current.
    HeadlessSession(std::optional<uint64_t> seed, const std::filesystem::path& dataDir);
    /// Resets the input, writes the store out and lets it go.
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    /// The seed the run uses.
    uint64_t seed() const { return m_seed; }

    /// Points the engine at `dir` (empty: the default content folder), loads its physics settings
    /// and registers its scenes and build list. False, with one log line, when the physics settings
    /// cannot be read.
    static bool loadContentFolder(engine::Engine& engine, const std::filesystem::path& dir);

private:
    uint64_t m_seed = 0;
    std::unique_ptr<engine::SettingsStore> m_store;
};
