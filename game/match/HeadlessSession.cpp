/*
 * Puts the engine's process-wide state (random seed, current settings store, audio backend, input,
 * time) into a known condition for a run, and loads content into an engine. The constructor
 * replaces those globals, so it has to run before the engine starts and the object has to outlive
 * the run. The static loadContentFolder works on the engine it is given and uses no session
 * fields.
 */
#include "game/match/HeadlessSession.h"

#include "game/match/CustomLevelPlay.h"

#include "engine/assets/SceneDocuments.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/ContentDir.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"

HeadlessSession::HeadlessSession(std::optional<uint64_t> seed, const std::filesystem::path& dataDir) {
    if (seed)
        engine::Random::seed(*seed);
    else
        engine::Random::seedFromTime();
    m_seed = engine::Random::currentSeed();

    m_store = dataDir.empty() ? std::make_unique<engine::SettingsStore>()
                              : std::make_unique<engine::SettingsStore>(dataDir);
    // The engine gets a bare pointer; m_store keeps ownership, which is why the destructor
    // withdraws the pointer before the member is freed.
    engine::SettingsStore::setInstance(m_store.get());
    engine::setAudioBackend(nullptr);
    engine::Input::instance().reset();
    engine::Time::reset();
}

HeadlessSession::~HeadlessSession() {
    engine::Input::instance().reset();
    m_store->flush();
    engine::SettingsStore::setInstance(nullptr);
}

bool HeadlessSession::loadContentFolder(engine::Engine& engine, const std::filesystem::path& dir) {
    if (!dir.empty()) engine::setContentDir(dir);
    const std::filesystem::path physics = engine::contentDir() / "physics.json";
    std::error_code ec;
    // A folder without physics.json is no failure: the current physics settings stay. With ec,
    // exists reports an unreadable path as false instead of throwing.
    if (std::filesystem::exists(physics, ec)) {
        std::string error;
        if (!engine::Physics2D::loadSettingsFile(physics.string(), error)) {
            engine::log::error("{}", error);
            return false;
        }
    }
    engine::registerContentScenes(engine.scenes());
    CustomLevelPlay::registerScene(engine.scenes());
    return true;
}
