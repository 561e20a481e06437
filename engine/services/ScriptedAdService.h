#pragma once
// The scripted advertising backend of tests, `ragfight sim` and the benchmarks: every request is
// answered as the script says — at once or after a set number of real seconds — and recorded, so
// a test can assert which requests were made ("the revive button asked for a rewarded video").
//
// Nothing is drawn. A full-screen answer that is still pending counts as an advert on screen.
// It keeps no pace of its own: every request is answered as scripted, and what the game says of
// its play (rounds begun, a round running, features missing) is only recorded for tests.
#include "engine/services/AdService.h"

#include <string>
#include <vector>

namespace engine {

/// How the script answers one kind of full-screen request.
struct ScriptedAdAnswer {
    /// An advert is ready (false: nothing shown, nothing called back).
    bool filled = true;
    /// A rewarded video is watched to the end (false: closed early).
    bool completed = true;
    /// Real seconds before the advert closes; 0 answers inside the request.
    double delaySeconds = 0;
};

class ScriptedAdService final : public AdService {
public:
    static constexpr const char* kAdvertiser = "Scripted";

    struct Request {
        AdKind kind;
        /// Object path of the requesting component ("" when made without one).
        std::string requester;
        /// Real time of the request (Time::realtimeSinceStartup).
        double realTime = 0;
        /// What the script answered (full-screen kinds only).
        bool filled = false;
    };

    ScriptedAdService() = default;
    ScriptedAdService(ScriptedAdAnswer interstitial, ScriptedAdAnswer rewarded)
        : m_interstitial(interstitial), m_rewarded(rewarded) {}

    ScriptedAdAnswer interstitialAnswer() const { return m_interstitial; }
    ScriptedAdAnswer rewardedAnswer() const { return m_rewarded; }
    void setInterstitialAnswer(ScriptedAdAnswer a) { m_interstitial = a; }
    void setRewardedAnswer(ScriptedAdAnswer a) { m_rewarded = a; }

    void initialize() override { ++m_initializations; }
    bool showInterstitial(const Component* requester, OnClosed onClosed) override;
    bool showRewarded(const Component* requester, OnResult onResult) override;
    void showBanner() override;
    void hideBanner() override;
    bool isShowingFullScreen() const override { return !m_pending.empty(); }
    bool isShowingBanner() const override { return m_banner; }
    void frame() override;
    void noteRoundBegan() override { ++m_roundsBegan; }
    void setRoundRunning(bool running) override { m_roundRunning = running; }
    void setMissingFeatures(std::vector<std::string> f) override { m_missing = std::move(f); }

    /// What the game said of its play: rounds begun, whether one runs, the features it lacks.
    int roundsBegan() const { return m_roundsBegan; }
    bool roundRunning() const { return m_roundRunning; }
    const std::vector<std::string>& missingFeatures() const { return m_missing; }

    /// Every request so far, oldest first.
    const std::vector<Request>& requests() const { return m_requests; }
    /// How many requests of `kind` were made (by `requester` when given).
    int count(AdKind kind, const std::string& requester = {}) const;
    int initializations() const { return m_initializations; }
    /// Callbacks made and callbacks dropped because their requester had gone.
    int callbacksMade() const { return m_callbacks; }
    int callbacksDropped() const { return m_dropped; }
    /// Answers every pending advert now, whatever its delay.
    void finishPending();
    void clearRequests() { m_requests.clear(); }

private:
    struct Pending {
        AdKind kind;
        AdRequester requester;
        OnClosed onClosed;
        OnResult onResult;
        bool completed = false;
        double due = 0;
    };
    void record(AdKind kind, const AdRequester& who, bool filled);
    void deliver(Pending& p);

    ScriptedAdAnswer m_interstitial;
    ScriptedAdAnswer m_rewarded;
    std::vector<Request> m_requests;
    std::vector<Pending> m_pending;
    bool m_banner = false;
    int m_initializations = 0;
    int m_callbacks = 0;
    int m_dropped = 0;
    int m_roundsBegan = 0;
    bool m_roundRunning = false;
    std::vector<std::string> m_missing;
};

} // namespace engine
