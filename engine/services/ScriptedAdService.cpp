/*
 * Answers advert requests from preset outcomes and logs each request, filled or not. A filled
 * full-screen request is delivered inside the call when its delay is zero or less; otherwise it
 * waits in m_pending until frame() finds it due or finishPending() forces it. Both ways end in
 * deliver(), which decides whether the requester still gets its callback.
 */
#include "engine/services/ScriptedAdService.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/AdServiceDriver.h"

#include <algorithm>

namespace engine {

void ScriptedAdService::record(AdKind kind, const AdRequester& who, bool filled) {
    m_requests.push_back({kind, who.path(), Time::realtimeSinceStartup, filled});
}

bool ScriptedAdService::showInterstitial(const Component* requester, OnClosed onClosed) {
    AdRequester who(requester);
    // Must come before the move below, since the record reads the requester's path.
    record(AdKind::Interstitial, who, m_interstitial.filled);
    if (!m_interstitial.filled) return false;
    Pending p{AdKind::Interstitial,
              std::move(who),
              std::move(onClosed),
              {},
              false,
              Time::realtimeSinceStartup + m_interstitial.delaySeconds};
    // Without a delay the callback runs before this returns true, so the caller must be ready for
    // it by then.
    if (m_interstitial.delaySeconds <= 0) {
        deliver(p);
        return true;
    }
    m_pending.push_back(std::move(p));
    ensureAdServiceDriver();
    return true;
}

bool ScriptedAdService::showRewarded(const Component* requester, OnResult onResult) {
    AdRequester who(requester);
    record(AdKind::Rewarded, who, m_rewarded.filled);
    if (!m_rewarded.filled) return false;
    Pending p{
        AdKind::Rewarded,    std::move(who),       {},
        std::move(onResult), m_rewarded.completed, Time::realtimeSinceStartup + m_rewarded.delaySeconds};
    if (m_rewarded.delaySeconds <= 0) {
        deliver(p);
        return true;
    }
    m_pending.push_back(std::move(p));
    ensureAdServiceDriver();
    return true;
}

void ScriptedAdService::showBanner() {
    record(AdKind::Banner, AdRequester{}, true);
    m_banner = true;
}

void ScriptedAdService::hideBanner() {
    record(AdKind::HideBanner, AdRequester{}, true);
    m_banner = false;
}

// A destroyed requester counts as dropped and its callback is not run. Otherwise m_callbacks goes
// up even when the callback is empty.
void ScriptedAdService::deliver(Pending& p) {
    if (!p.requester.alive()) {
        ++m_dropped;
        log::info("Advert closed after its requester {} was destroyed: no callback",
                  p.requester.path().empty() ? std::string("(gone)") : p.requester.path());
        return;
    }
    ++m_callbacks;
    if (p.kind == AdKind::Interstitial) {
        if (p.onClosed) p.onClosed(kAdvertiser);
    } else if (p.onResult) {
        p.onResult(p.completed, kAdvertiser);
    }
}

void ScriptedAdService::frame() {
    if (m_pending.empty()) return;
    // Callbacks may make new requests: take the due ones out first.
    std::vector<Pending> due;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (Time::realtimeSinceStartup >= it->due - 1e-9) {
            due.push_back(std::move(*it));
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    // Adverts due in the same frame are delivered in the order they were requested, not by due
    // time.
    for (Pending& p : due)
        deliver(p);
}

void ScriptedAdService::finishPending() {
    // Taking the whole list first means a delayed request made by a callback lands in m_pending
    // and stays there after this call.
    std::vector<Pending> all = std::move(m_pending);
    m_pending.clear();
    for (Pending& p : all)
        deliver(p);
}

// Unfilled requests count too; an empty requester matches every path.
int ScriptedAdService::count(AdKind kind, const std::string& requester) const {
    return static_cast<int>(std::count_if(m_requests.begin(), m_requests.end(), [&](const Request& r) {
        return r.kind == kind && (requester.empty() || r.requester == requester);
    }));
}

} // namespace engine
