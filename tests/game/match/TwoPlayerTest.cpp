// The two-player arenas: the menu's arena choice and its occasional interstitial.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/AdService.h"
#include "game/menu/Multiplayer.h"

#include <gtest/gtest.h>

namespace {

struct CountingAds : engine::AdService {
    int* interstitials;
    explicit CountingAds(int* n) : interstitials(n) {}
    void showInterstitial(const engine::Component*, OnClosed) override { ++*interstitials; }
    void showRewarded(const engine::Component*, OnResult) override {}
    void showBanner() override {}
    void hideBanner() override {}
};

TEST(TwoPlayerArena, AboutOneLoadInThreeOrFourShowsAnInterstitial) {
    struct Case {
        const char* scene;
        bool boxer;
        double share;
    } cases[] = {{"2 Player", false, 1.0 / 3}, {"2PlayerBoxer", true, 1.0 / 4}};
    for (const Case& c : cases) {
        int shown = 0;
        engine::setAdService(std::make_unique<CountingAds>(&shown));
        engine::Random::seed(11);
        engine::Engine eng;
        eng.scenes().registerScene("Menu", [](engine::Scene& s) {
            s.createObject("Versus").addComponent<Multiplayer>();
            return true;
        });
        std::string loaded;
        eng.scenes().registerScene(c.scene, [&](engine::Scene&) {
            loaded = c.scene;
            return true;
        });
        const int loads = 600;
        for (int i = 0; i < loads; ++i) {
            ASSERT_TRUE(eng.loadSceneNow("Menu"));
            eng.frame();
            ASSERT_TRUE(Multiplayer::Instance);
            c.boxer ? Multiplayer::Instance->click_Boxer() : Multiplayer::Instance->click_classic();
            loaded.clear();
            eng.stepRealSeconds(0.6);
            ASSERT_EQ(loaded, c.scene) << "the arena loads without waiting for the advert";
        }
        EXPECT_NEAR(double(shown) / loads, c.share, 0.05) << c.scene;
        engine::setAdService(nullptr);
    }
}

} // namespace
