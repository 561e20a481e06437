#pragma once
// A headless game started on its first screen with a fresh data folder, for the first-session
// tests (the key-only and the finger-only one): the real content, the UI system, no advert ever
// covering the game, a fixed date, and the frame loop run on a virtual clock.
#include "MenuFixture.h"

#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/match/HeadlessSession.h"

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

/// Ends each frame's input as the app's platform layer does.
struct InputFrames final : engine::EngineSystem {
    void endFrame() override { engine::Input::instance().endFrame(); }
};

class FirstSession : public ::testing::Test {
protected:
    /// `touch`: the device reports a touch screen (so the texts are the joystick's); `tag` names
    /// the data folder.
    FirstSession(bool touch, std::string tag) : m_touch(touch), m_tag(std::move(tag)) {}

    InputFrames inputFrames;
    std::filesystem::path dataDir;
    std::unique_ptr<HeadlessSession> session;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::UiSystem> ui;
    engine::Input& in = engine::Input::instance();

    void SetUp() override {
        menu::resetMenuStatics();
        dataDir = std::filesystem::temp_directory_path() / ("ragfight-" + m_tag + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(dataDir);
        session = std::make_unique<HeadlessSession>(3, dataDir);
        engine::setAdService(std::make_unique<menu::CountingAds>()); // no advert ever covers the game
        engine::Device::setDateSource([] { return engine::LocalDate{2026, 12, 22}; });
        engine::Device::setTouchScreen(m_touch);
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::Canvas::setScreenSize({1280, 720});
        eng = std::make_unique<engine::Engine>(std::make_unique<engine::VirtualClock>());
        ui = std::make_unique<engine::UiSystem>();
        eng->addSystem(ui.get());
        eng->addSystem(&inputFrames);
        ASSERT_TRUE(HeadlessSession::loadContentFolder(*eng, engine::contentDir()));
        ASSERT_TRUE(eng->loadSceneNow(eng->scenes().buildList().front()));
    }
    void TearDown() override {
        if (eng) {
            eng->removeSystem(&inputFrames);
            eng->removeSystem(ui.get());
        }
        in.reset();
        ui.reset();
        eng.reset();
        session.reset();
        engine::setAdService(nullptr);
        engine::Device::setDateSource({});
        engine::Device::setTouchScreen(std::nullopt);
        engine::Time::timeScale = 1.f;
        std::filesystem::remove_all(dataDir);
        menu::resetMenuStatics();
    }

    engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
    std::string scene() const { return eng->scenes().activeName(); }

    /// Runs frames until `done` holds or `seconds` of the virtual clock have passed.
    bool waitFor(const std::function<bool()>& done, double seconds = 10.0) {
        const double until = eng->clock().now() + seconds;
        while (!done()) {
            if (eng->clock().now() > until) return false;
            eng->frame();
        }
        return true;
    }
    void settle(double seconds) {
        const double until = eng->clock().now() + seconds;
        waitFor([&] { return eng->clock().now() > until; }, seconds + 1);
    }

private:
    bool m_touch;
    std::string m_tag;
};
