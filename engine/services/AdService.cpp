/*
 * Names the advert kinds, tracks whether a request's maker still exists, and holds the one service
 * in use. The holder starts with a service that refuses requests, and replacing or taking the
 * service leaves one installed, so adService() has an object to return.
 */
#include "engine/services/AdService.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

const char* adKindName(AdKind kind) {
    switch (kind) {
    case AdKind::Interstitial:
        return "interstitial";
    case AdKind::Rewarded:
        return "rewarded";
    case AdKind::Banner:
        return "banner";
    case AdKind::HideBanner:
        return "hideBanner";
    }
    return "?";
}

AdRequester::AdRequester(const Component* requester)
    : m_ref(const_cast<Component*>(requester)), m_owned(requester != nullptr) {
    if (!requester || !requester->hasGameObject()) return;
    // Climbs to the root, putting each name in front: Button under Panel under Canvas gives
    // "/Canvas/Panel/Button". The text is built now because the object may be gone when path() is
    // read.
    for (const Transform* t = &requester->transform(); t; t = t->parent())
        m_path = "/" + t->gameObject().name() + m_path;
}

bool AdRequester::alive() const {
    // An empty handle alone is ambiguous; m_owned separates a destroyed requester from none at
    // all.
    return !m_owned || static_cast<bool>(m_ref);
}

namespace {

class NullAdService final : public AdService {
public:
    bool showInterstitial(const Component*, OnClosed) override { return false; }
    bool showRewarded(const Component*, OnResult) override { return false; }
    void showBanner() override {}
    void hideBanner() override {}
};

std::unique_ptr<AdService>& installed() {
    static std::unique_ptr<AdService> service = std::make_unique<NullAdService>();
    return service;
}

} // namespace

AdService& adService() {
    return *installed();
}

void setAdService(std::unique_ptr<AdService> service) {
    installed() = service ? std::move(service) : std::make_unique<NullAdService>();
}

std::unique_ptr<AdService> takeAdService() {
    std::unique_ptr<AdService> out = std::move(installed());
    installed() = std::make_unique<NullAdService>();
    return out;
}

} // namespace engine
