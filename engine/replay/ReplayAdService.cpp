/*
 * Stands between the game and its adverts so that a replay sees the same answers and the same
 * random numbers as the recorded run. Both show methods meet in request, which numbers the
 * requests from 0. When recording, it forwards to the inner service, measures how far the shared
 * generator moved and reports the outcome to the recorder. In playback it looks the request up in
 * the player, moves the generator by the recorded amount and either answers at once or parks the
 * callbacks until answer is called with that number.
 */
#include "engine/replay/ReplayAdService.h"

#include "engine/core/Random.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"

#include <fmt/format.h>

namespace engine {
namespace {

constexpr uint8_t kMaxDraws = 16;

// How many raw draws took `before` to `after` (kMaxDraws + 1 when it is not a few).
uint8_t drawsBetween(const std::mt19937_64& before, const std::mt19937_64& after) {
    // Steps a copy forward and compares whole generator states. After three draws the states
    // differ at n = 0, 1 and 2 and match at 3. A reseeded generator normally matches nowhere and
    // gives 17.
    std::mt19937_64 g = before;
    for (uint8_t n = 0; n <= kMaxDraws; ++n) {
        if (g == after) return n;
        g.discard(1);
    }
    return kMaxDraws + 1;
}

} // namespace

ReplayAdService::ReplayAdService(std::unique_ptr<AdService> inner, ReplayRecorder& recorder)
    : m_inner(std::move(inner)), m_recorder(&recorder) {}

ReplayAdService::ReplayAdService(ReplayPlayer& player) : m_player(&player) { player.setAdverts(this); }

ReplayAdService::~ReplayAdService() {
    // Unregisters from the player, which must therefore outlive this service in playback.
    if (m_player) m_player->setAdverts(nullptr);
}

void ReplayAdService::initialize() {
    if (m_inner) m_inner->initialize();
}

bool ReplayAdService::request(AdKind kind, const Component* requester, OnClosed onClosed, OnResult onResult) {
    // Refused requests use up a number too, so playback has to make the same requests in the same
    // order to find its records.
    const uint32_t index = m_requests++;
    if (m_player) {
        const replay::Frame::AdRequest* recorded = m_player->adRequest(index);
        if (!recorded || recorded->kind != static_cast<uint8_t>(kind)) {
            m_player->noteParting(fmt::format("the game asked for advert {} ({}) where the recording {}", index + 1,
                                              adKindName(kind), recorded ? "asked for another kind" : "asked for none"));
            return false;
        }
        // Done before looking at `filled`, since a service may draw even when it has no advert,
        // and before any callback, so that the game's own draws start from the recorded state.
        if (recorded->draws > kMaxDraws) m_player->noteParting("an advert took draws the recording could not count");
        else Random::generator().discard(recorded->draws);
        if (!recorded->filled) return false;
        if (recorded->answeredInside) {
            const std::string& advertiser = m_player->name(recorded->advertiser);
            // At most one of the two is set: interstitials pass only onClosed, rewarded videos
            // only onResult.
            if (onClosed) onClosed(advertiser);
            if (onResult) onResult(recorded->completed, advertiser);
            return true;
        }
        m_waiting.push_back({index, AdRequester(requester), std::move(onClosed), std::move(onResult)});
        return true;
    }
    if (!m_inner) return false;
    // Forwarded with the answer noted on its way back to the game.
    const int64_t outer = m_inside;
    m_inside = index;
    m_insideAnswered = false;
    // While m_inside still holds this number, the answer came during the show call and becomes
    // part of the request's record. Later answers go to the recorder on their own.
    auto note = [this, index](bool completed, const std::string& advertiser) {
        if (m_inside == static_cast<int64_t>(index)) {
            // The game's own draws in its callback are the game's: the service's end here.
            m_atAnswer = Random::generator();
            m_insideAnswered = true;
            m_insideCompleted = completed;
            m_insideAdvertiser = advertiser;
        } else if (m_recorder) {
            m_recorder->adAnswered(index, completed, advertiser);
        }
    };
    const std::mt19937_64 before = Random::generator();
    bool filled = false;
    if (kind == AdKind::Interstitial)
        filled = m_inner->showInterstitial(requester, [note, cb = std::move(onClosed)](const std::string& a) {
            // An interstitial reports no result, so it is noted as completed. The note comes
            // before the game's callback so that its snapshot leaves out the callback's draws.
            note(true, a);
            if (cb) cb(a);
        });
    else
        filled = m_inner->showRewarded(requester, [note, cb = std::move(onResult)](bool done, const std::string& a) {
            note(done, a);
            if (cb) cb(done, a);
        });
    // If the service draws twice and answers inside the call, and the game's callback then draws
    // five times, the snapshot gives 2 where the live generator would give 7.
    const std::mt19937_64& end = m_insideAnswered ? m_atAnswer : Random::generator();
    const uint8_t draws = before == end ? 0 : drawsBetween(before, end);
    m_inside = outer;
    if (m_recorder)
        m_recorder->adRequested(static_cast<uint8_t>(kind), filled, draws, m_insideAnswered, m_insideCompleted,
                                m_insideAdvertiser);
    return filled;
}

bool ReplayAdService::showInterstitial(const Component* requester, OnClosed onClosed) {
    return request(AdKind::Interstitial, requester, std::move(onClosed), nullptr);
}

bool ReplayAdService::showRewarded(const Component* requester, OnResult onResult) {
    return request(AdKind::Rewarded, requester, nullptr, std::move(onResult));
}

void ReplayAdService::answer(uint32_t index, bool completed, const std::string& advertiser) {
    for (size_t i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting[i].index != index) continue;
        // Taken out of the list before the callbacks run: a callback may request another advert,
        // and growing m_waiting would invalidate a reference into it.
        Waiting w = std::move(m_waiting[i]);
        m_waiting.erase(m_waiting.begin() + static_cast<std::ptrdiff_t>(i));
        if (!w.requester.alive()) return;
        if (w.onClosed) w.onClosed(advertiser);
        if (w.onResult) w.onResult(completed, advertiser);
        return;
    }
}

// Banner and round calls are passed on without being recorded. In playback there is no inner
// service and they do nothing.
void ReplayAdService::showBanner() {
    if (m_inner) m_inner->showBanner();
}
void ReplayAdService::hideBanner() {
    if (m_inner) m_inner->hideBanner();
}
bool ReplayAdService::isShowingFullScreen() const {
    // In playback an advert counts as showing from its request until its recorded answer removes
    // it from the list.
    return m_inner ? m_inner->isShowingFullScreen() : !m_waiting.empty();
}
bool ReplayAdService::isShowingBanner() const { return m_inner && m_inner->isShowingBanner(); }
void ReplayAdService::noteRoundBegan() {
    if (m_inner) m_inner->noteRoundBegan();
}
void ReplayAdService::setRoundRunning(bool running) {
    if (m_inner) m_inner->setRoundRunning(running);
}
void ReplayAdService::setMissingFeatures(std::vector<std::string> features) {
    if (m_inner) m_inner->setMissingFeatures(std::move(features));
}
void ReplayAdService::frame() {
    if (m_inner) m_inner->frame();
}

} // namespace engine
