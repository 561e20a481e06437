/*
 * Gives each editor test a running engine with the content loaded, and takes it down again
 * afterwards. SetUp resets the process-wide game state, makes the session, then the engine, then
 * the UI, and fills the palette; TearDown unhooks the systems before it frees them. A test picks
 * pieces from the palette by label with entry() and steps the engine with waitFor(). The resets
 * run on both sides because that state outlives the fixture and would otherwise carry over from
 * one test to the next.
 */
#pragma once
// The level editor's tests: the real content in a fresh headless engine on the virtual clock
// with the UI system, a data folder of the test's own, and the editor's palette read from its
// scene file (so the tests place every piece the game's palette has).
#include "engine/assets/JsonFile.h"
#include "engine/core/Clock.h"
#include "engine/core/ContentDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/services/AdService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/editor/DifficultyEstimate.h"
#include "game/editor/EditorSession.h"
#include "game/editor/LevelDocument.h"
#include "game/match/CustomLevelPlay.h"
#include "game/match/HeadlessSession.h"
#include "game/state/RAMMode.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace editor {

/// Ends each frame's input as the app's platform layer does.
struct InputFrames final : engine::EngineSystem {
    void endFrame() override { engine::Input::instance().endFrame(); }
};

/// The palette of the editor's scene file, by label.
inline std::vector<PaletteEntry> contentPalette() {
    // Read problems are not reported here: an unreadable file gives an empty palette, which
    // SetUp's ASSERT_FALSE turns into a failure.
    engine::ContentProblems problems;
    auto doc = engine::readPlainJsonFile(engine::contentDir() / "scenes" / "LevelEditor.json", "LevelEditor", problems);
    std::vector<PaletteEntry> out;
    if (!doc) return out;
    for (const auto& o : (*doc)["objects"])
        if (o.contains("components") && o["components"].contains("LevelEditor"))
            for (const auto& e : o["components"]["LevelEditor"]["palette"]) {
                // value() falls back to the given default when a key is absent, so an entry
                // without a size gets 1 rather than 0.
                PaletteEntry p;
                p.label = e.value("label", "");
                p.prefab = e.value("prefab", "");
                p.role = e.value("role", "");
                p.health = e.value("health", 0);
                p.size = e.value("size", 1.f);
                p.speed = e.value("speed", 0.f);
                p.travel = e.value("travel", 0.f);
                // Read only when present: indexing a const json by a missing key is undefined.
                // Without the key the PaletteEntry keeps its own initial value.
                if (e.contains("holdAt")) p.holdAt = {e["holdAt"][0].get<float>(), e["holdAt"][1].get<float>()};
                if (e.contains("waveTemplates")) p.waveTemplates = e["waveTemplates"].get<std::vector<std::string>>();
                p.holdRotation = e.value("holdRotation", 0.f);
                p.waveCount = e.value("waveCount", 0);
                out.push_back(p);
            }
    return out;
}

// Returns a reference into the caller's palette, so the vector must outlive it and not change
// meanwhile.
inline const PaletteEntry& entry(const std::vector<PaletteEntry>& palette, const std::string& label) {
    for (const PaletteEntry& e : palette)
        if (e.label == label) return e;
    ADD_FAILURE() << "no palette entry " << label;
    // Static, so that the reference returned after an unknown label stays valid; the failure above
    // is not fatal and the test runs on.
    static PaletteEntry none;
    return none;
}

class EditorTest : public ::testing::Test {
protected:
    InputFrames inputFrames;
    std::filesystem::path dataDir;
    std::unique_ptr<HeadlessSession> session;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::UiSystem> ui;
    engine::Input& in = engine::Input::instance();
    std::vector<PaletteEntry> palette;

    void SetUp() override {
        RAMMode::resetForTests();
        EditorSession::resetForTests();
        CustomLevelPlay::resetForTests();
        // The process id keeps test processes that run side by side out of each other's folder.
        dataDir = std::filesystem::temp_directory_path() / ("ragfight-editor-" + std::to_string(getpid()));
        std::filesystem::remove_all(dataDir);
        session = std::make_unique<HeadlessSession>(3, dataDir);
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::Canvas::setScreenSize({1280, 720});
        eng = std::make_unique<engine::Engine>(std::make_unique<engine::VirtualClock>());
        ui = std::make_unique<engine::UiSystem>();
        eng->addSystem(ui.get());
        // The engine is given plain pointers to both systems, and the fixture keeps ownership of
        // them.
        eng->addSystem(&inputFrames);
        ASSERT_TRUE(HeadlessSession::loadContentFolder(*eng, engine::contentDir()));
        palette = contentPalette();
        ASSERT_FALSE(palette.empty());
    }
    void TearDown() override {
        // gtest runs TearDown even when SetUp broke off early, so the engine may not exist yet.
        if (eng) {
            eng->removeSystem(&inputFrames);
            eng->removeSystem(ui.get());
        }
        in.reset();
        ui.reset();
        eng.reset();
        session.reset();
        engine::Time::timeScale = 1.f;
        std::filesystem::remove_all(dataDir);
        EditorSession::resetForTests();
        CustomLevelPlay::resetForTests();
        RAMMode::resetForTests();
        // These are static hooks; clearing them keeps one test's estimate runner out of the next.
        DifficultyEstimate::runner = nullptr;
        DifficultyEstimate::starter = nullptr;
    }

    // Steps frames until done() holds, testing it before the first frame and once more before
    // giving up. The limit counts seconds of the engine's clock, not of the wall.
    bool waitFor(const std::function<bool()>& done, double seconds = 10.0) {
        const double until = eng->clock().now() + seconds;
        while (!done()) {
            if (eng->clock().now() > until) return false;
            eng->frame();
        }
        return true;
    }
};

} // namespace editor
