#pragma once
// The advertising service: full-screen interstitials, rewarded videos and a bottom banner.
//
// One service object lives for the whole run (it survives scene loads). Every request is
// fire-and-forget: when no advert is ready nothing is shown and nothing is called back.
// A request names the component that made it; a callback whose requester has been destroyed
// by the time the advert closes (its scene was unloaded) is dropped, never called.
//
// Backends: the house adverts (the default when playing), the scripted one (tests, sim,
// benchmarks), and the null one (nothing ever ready) until a backend is installed.
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

/// The four requests.
enum class AdKind { Interstitial, Rewarded, Banner, HideBanner };
/// "interstitial", "rewarded", "banner", "hideBanner".
const char* adKindName(AdKind kind);

/// Who made a request, held as a handle: once the requester is destroyed (its scene unloaded)
/// alive() is false and its callback is dropped. A request made without a requester (nullptr)
/// belongs to nobody and is always answered.
class AdRequester {
public:
    AdRequester() = default;
    explicit AdRequester(const Component* requester);
    bool alive() const;
    /// The requester's object path ("/Canvas/PanelEnd/ButtonRevive"), or "" without one.
    const std::string& path() const { return m_path; }

private:
    Ref<Component> m_ref;
    bool m_owned = false;
    std::string m_path;
};

class AdService {
public:
    using OnClosed = std::function<void(const std::string& advertiser)>;
    using OnResult = std::function<void(bool completed, const std::string& advertiser)>;

    virtual ~AdService() = default;

    /// Start-up: initialises the service once; later calls do nothing.
    virtual void initialize() {}
    /// Shows an interstitial if one is ready; `onClosed` runs when the user closes it.
    /// Returns whether one was ready (it is on screen, or has already closed).
    virtual bool showInterstitial(const Component* requester, OnClosed onClosed) = 0;
    /// Shows a rewarded video if one is ready; `onResult` runs when it closes, with completed
    /// true only when it was watched to the end. Returns whether one was ready (false: nothing
    /// is shown and `onResult` is never called, so the caller can tell the player).
    virtual bool showRewarded(const Component* requester, OnResult onResult) = 0;
    /// Shows a full-width banner at the bottom of the screen (replacing one on screen).
    virtual void showBanner() = 0;
    /// Removes the banner, if any.
    virtual void hideBanner() = 0;
    /// Whether an advert covers the screen now (input under it is blocked).
    virtual bool isShowingFullScreen() const { return false; }
    virtual bool isShowingBanner() const { return false; }

    // What the game tells the service of its play, so that interstitials keep their pace and
    // adverts fit what is on screen. Services that neither pace nor choose ignore them.

    /// A round of play (a level, a match) has begun: its countdown ended and the fight runs.
    virtual void noteRoundBegan() {}
    /// A round is running (its countdown or its fight) or no longer is; no interstitial is shown
    /// over a running round.
    virtual void setRoundRunning(bool) {}
    /// The features the screen in play lacks ("boosters" in a mode without them): no advert that
    /// needs one is shown until the game says otherwise.
    virtual void setMissingFeatures(std::vector<std::string>) {}

    /// Called once a frame by the service's driver object (delayed answers, panels on screen).
    virtual void frame() {}
};

/// The service in use (a null service, with nothing ever ready, until one is installed).
AdService& adService();
/// Installs the service for the rest of the run (nullptr puts the null service back).
void setAdService(std::unique_ptr<AdService> service);
/// Takes the installed service out (a replay puts its own in front of it), leaving the null one.
std::unique_ptr<AdService> takeAdService();

} // namespace engine
