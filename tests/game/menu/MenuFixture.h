#pragma once
// The real menu scene in a fresh engine on the virtual clock, an in-memory settings store, a
// fixed local date and an advertising service that counts what it is asked for.
#include "engine/assets/SceneDocuments.h"
#include "engine/core/ContentDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Device.h"
#include "engine/services/AdService.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScriptedPlay.h"
#include "engine/ui/Text.h"
#include "game/menu/ButtonLevel.h"
#include "game/menu/LevelManager.h"
#include "game/menu/SelectModeManager.h"
#include "game/menu/SelectModeScript.h"
#include "game/menu/StartManager.h"
#include "game/state/BadLogic.h"
#include "game/state/CoinManager.h"
#include "game/state/RAMMode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace menu {

/// Counts the requests; rewarded videos end as `rewardedCompletes` says (none answered when unset).
struct CountingAds final : engine::AdService {
    int interstitials = 0, rewarded = 0, banners = 0, bannerHides = 0;
    int answerRewarded = -1; ///< -1: nothing ready; 0: closed early; 1: watched to the end
    bool showInterstitial(const engine::Component*, OnClosed) override {
        ++interstitials;
        return false;
    }
    bool showRewarded(const engine::Component*, OnResult done) override {
        ++rewarded;
        if (answerRewarded >= 0 && done) done(answerRewarded == 1, "Test");
        return answerRewarded >= 0;
    }
    void showBanner() override { ++banners; }
    void hideBanner() override { ++bannerHides; }
};

inline void resetMenuStatics() {
    RAMMode::resetForTests();
    BadLogic::resetForTests();
    CoinManager::resetForTests();
    StartManager::Instance = nullptr;
    SelectModeManager::Instance = nullptr;
    SelectModeScript::Instance = nullptr;
    LevelManager::Instance = nullptr;
}

struct MenuTest : ::testing::Test {
    engine::SettingsStore store; // in memory
    std::unique_ptr<engine::Engine> eng;
    CountingAds* ads = nullptr;
    engine::LocalDate today{2026, 12, 22};

    void SetUp() override {
        resetMenuStatics();
        engine::SettingsStore::setInstance(&store);
        auto counting = std::make_unique<CountingAds>();
        ads = counting.get();
        engine::setAdService(std::move(counting));
        engine::Device::setDateSource([this] { return today; });
        std::string error;
        ASSERT_TRUE(
            engine::Physics2D::loadSettingsFile((engine::contentDir() / "physics.json").string(), error))
            << error;
        eng = std::make_unique<engine::Engine>();
        engine::registerContentScenes(eng->scenes());
    }
    void TearDown() override {
        eng.reset();
        engine::setAdService(nullptr);
        engine::Device::setDateSource({});
        engine::SettingsStore::setInstance(nullptr);
        engine::Physics2D::resetSettings();
        engine::Time::timeScale = 1.f;
        resetMenuStatics();
    }

    /// Loads the menu scene and runs its first frames.
    void openMenu() {
        ASSERT_TRUE(eng->loadSceneNow("Menu"));
        eng->stepFrames(3);
    }
    /// A fresh visit of the menu (the next launch, or coming back from a level).
    void reopenMenu() {
        eng->scenes().load("Menu");
        eng->stepFrames(3);
    }
    /// Runs frames while the menu's fade covers the screen and takes every tap (at most 2 s), as a
    /// player waits for a panel to fade in before tapping it.
    void waitForFade() {
        const double end = engine::Time::realtimeSinceStartup + 2.0;
        while (shown("/Canvas/Fade/BlockClick") && engine::Time::realtimeSinceStartup < end)
            eng->frame();
    }
    /// Taps the button at `path` where a player would (its centre, once a fade is over), then
    /// runs two frames; a failure says what the tap would have reached instead.
    ::testing::AssertionResult press(const std::string& path) {
        waitForFade();
        std::string why;
        const bool ok = engine::scripted::press(path, &why);
        eng->stepFrames(2);
        if (ok) return ::testing::AssertionSuccess() << "pressed " << path;
        return ::testing::AssertionFailure() << why;
    }
    /// Closes the daily reward's panel if it shows (it covers the title screen on a launch with a
    /// reward to collect), as a player not here for the reward would.
    void closeDaily() {
        if (shown("/Canvas/winDaily")) {
            ASSERT_TRUE(press("/Canvas/winDaily/Card/BtnClose"));
        }
    }
    engine::GameObject* object(const std::string& path) const { return engine::scripted::findObject(path); }
    bool shown(const std::string& path) const {
        engine::GameObject* g = object(path);
        return g && g->activeInHierarchy();
    }
    std::string label(const std::string& path) const {
        engine::GameObject* g = object(path);
        engine::Text* t = g ? g->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no label at " + path + ">";
    }
    std::string scene() const { return eng->scenes().activeName(); }
};

} // namespace menu
