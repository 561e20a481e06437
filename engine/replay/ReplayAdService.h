#pragma once
// Adverts in a replay. Recording, it stands in front of the real service and notes in the
// recorder every full-screen request (whether an advert was ready, the draws the service took
// from the game's generator) and every answer (when the advert closed, watched to the end or
// not). Playing back, it is the service: each request gets the recorded readiness, the same
// draws are taken from the generator, and the answer comes in the frame and phase it came in.
#include "engine/services/AdService.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {

class ReplayRecorder;
class ReplayPlayer;

class ReplayAdService final : public AdService {
public:
    /// Recording: forwards to `inner`.
    ReplayAdService(std::unique_ptr<AdService> inner, ReplayRecorder& recorder);
    /// Playback: answers as `player`'s replay says (and tells the player it is its service).
    explicit ReplayAdService(ReplayPlayer& player);
    ~ReplayAdService() override;

    /// The service it stood in front of (recording), to put back.
    std::unique_ptr<AdService> releaseInner() { return std::move(m_inner); }

    void initialize() override;
    bool showInterstitial(const Component* requester, OnClosed onClosed) override;
    bool showRewarded(const Component* requester, OnResult onResult) override;
    void showBanner() override;
    void hideBanner() override;
    bool isShowingFullScreen() const override;
    bool isShowingBanner() const override;
    void noteRoundBegan() override;
    void setRoundRunning(bool running) override;
    void setMissingFeatures(std::vector<std::string> features) override;
    void frame() override;

    /// Playback: request `index` closes now with this answer (dropped when its requester is gone).
    void answer(uint32_t index, bool completed, const std::string& advertiser);

private:
    bool request(AdKind kind, const Component* requester, OnClosed onClosed, OnResult onResult);

    std::unique_ptr<AdService> m_inner;
    ReplayRecorder* m_recorder = nullptr;
    ReplayPlayer* m_player = nullptr;
    uint32_t m_requests = 0;
    /// Recording: the request being forwarded now (answers inside it belong to it).
    int64_t m_inside = -1;
    bool m_insideAnswered = false, m_insideCompleted = false;
    std::string m_insideAdvertiser;
    std::mt19937_64 m_atAnswer;
    struct Waiting {
        uint32_t index;
        AdRequester requester;
        OnClosed onClosed;
        OnResult onResult;
    };
    /// Playback: adverts on screen, waiting for their recorded answer.
    std::vector<Waiting> m_waiting;
};

} // namespace engine
