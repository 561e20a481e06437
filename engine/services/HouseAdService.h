#pragma once
// The house adverts, the backend used when playing: the game's own adverts drawn on a canvas
// above everything else ("HouseAds", kept across scene loads).
//
//   interstitial  a full-screen panel (picture, headline, text, a call-to-action button); its
//                 close button appears after closeButtonDelay real seconds and closing it calls
//                 the requester back.
//   rewarded      a full-screen panel that runs rewardedSeconds real seconds with a countdown and
//                 a progress bar. It counts as watched only when it ran to the end; the close
//                 button (after closeButtonDelay) ends it early, not completed. Once watched it
//                 says so and closes by itself after rewardedLinger seconds (or on close).
//   banner        a full-width strip at the bottom; a new request replaces the one on screen.
//
// A full-screen request finds an advert ready with probability `fill` (none ready while another
// full-screen advert is up): otherwise nothing is shown and nothing is called back. Interstitials
// also keep a pace (InterstitialPacing): none over a running round, none without a round played
// since the last, none before `interstitialGap` seconds of play have passed since the last.
// An advert that needs a feature the game says is missing on screen is never chosen, and a
// banner belongs to the scene that asked for it: the next scene starts without it. While a
// full-screen advert is up a blocker under it takes every pointer. Everything counts real
// seconds, so adverts run while the game is paused. Objects: /HouseAds/Blocker,
// /HouseAds/Panel (Close, Action, ...) and /HouseAds/Banner.
#include "engine/core/GameObject.h"
#include "engine/services/AdService.h"
#include "engine/services/InterstitialPacing.h"
#include "engine/ui/ShapePicture.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace engine {

struct HouseAdSettings {
    /// Share of full-screen requests that find an advert ready (0..1).
    float fill = 0.85f;
    /// Real seconds before an advert's close button appears.
    float closeButtonDelay = 2.f;
    /// Real seconds a rewarded video runs before it counts as watched.
    float rewardedSeconds = 5.f;
    /// Real seconds the "reward earned" panel stays before it closes by itself.
    float rewardedLinger = 1.5f;
    /// Seconds of play from the close of one interstitial before the next may come.
    float interstitialGap = 180.f;
    /// Rounds of play that must begin between two interstitials (and before the first).
    int roundsBetween = 1;

    /// Values out of range (or not numbers) brought back into range; each change is one log line.
    HouseAdSettings clamped(bool log = true) const;
};

struct HouseAdCreative {
    std::string headline;
    std::string body;
    std::string button = "PLAY NOW";
    Color background{0.11f, 0.17f, 0.23f, 1};
    Color accent{0.95f, 0.70f, 0.24f, 1};
    std::vector<PictureShape> picture;
    /// A feature of the game this advert shows ("boosters"); "" for none. While the game says the
    /// screen in play lacks it, the advert is not chosen.
    std::string needs;
};

struct HouseAdContent {
    HouseAdSettings settings;
    std::vector<HouseAdCreative> creatives;
};

class HouseAdService final : public AdService {
public:
    static constexpr const char* kAdvertiser = "HouseAds";
    static constexpr const char* kCanvasName = "HouseAds";
    /// Canvas order: above every scene canvas.
    static constexpr int kSortingOrder = 30000;

    /// The content is read on first use through `load` (the adverts' pictures come from prefabs,
    /// which need the content folder), or given at once.
    explicit HouseAdService(std::function<HouseAdContent()> load);
    explicit HouseAdService(HouseAdContent content);
    ~HouseAdService() override;

    void initialize() override;
    bool showInterstitial(const Component* requester, OnClosed onClosed) override;
    bool showRewarded(const Component* requester, OnResult onResult) override;
    void showBanner() override;
    void hideBanner() override;
    bool isShowingFullScreen() const override { return m_shown.active; }
    bool isShowingBanner() const override { return m_banner; }
    void frame() override;
    void noteRoundBegan() override { m_pacing.roundBegan(); }
    void setRoundRunning(bool running) override { m_pacing.setRoundRunning(running); }
    void setMissingFeatures(std::vector<std::string> features) override { m_missing = std::move(features); }

    /// The interstitials' pace: play counted, rounds begun, whether one runs.
    const InterstitialPacing& pacing() const { return m_pacing; }

    const HouseAdSettings& settings();
    const std::vector<HouseAdCreative>& creatives();
    /// Seeds the fill draws of this service alone (tests); by default they come from the engine's
    /// random generator, so a run's seed decides them.
    void seedFill(uint32_t seed);
    /// The advert on screen: "interstitial", "rewarded" or "" for none.
    std::string showing() const;
    /// The creative the full-screen panel (or the banner) shows, or -1.
    int shownCreative() const { return m_shown.active ? m_shown.creative : -1; }
    int bannerCreative() const { return m_banner ? m_bannerCreative : -1; }

    /// The close button of the panel was pressed (also the button handler).
    void close();
    /// The call-to-action button: it closes the advert as the close button would once that shows;
    /// before that it does nothing.
    void action();

private:
    struct Shown {
        bool active = false;
        AdKind kind = AdKind::Interstitial;
        AdRequester requester;
        OnClosed onClosed;
        OnResult onResult;
        double start = 0;
        int creative = 0;
        bool watched = false;
    };
    void ensureLoaded();
    bool readyNow();
    /// The next advert in turn that fits the screen (needs nothing missing), or -1 for none.
    int nextCreative();
    bool fits(const HouseAdCreative& ad) const;
    GameObject* canvas();
    void build(GameObject& root);
    void showPanel();
    void refreshPanel();
    void refreshBanner();
    void finish(bool completed);

    std::function<HouseAdContent()> m_load;
    HouseAdContent m_content;
    bool m_loaded = false;
    bool m_initialized = false;
    std::mt19937 m_fillRng;
    bool m_seeded = false;
    Shown m_shown;
    bool m_banner = false;
    int m_bannerCreative = 0;
    int m_nextCreative = 0;
    uint64_t m_bannerScene = 0;
    InterstitialPacing m_pacing;
    std::vector<std::string> m_missing;
    Ref<GameObject> m_canvas;
};

} // namespace engine
