#include "engine/services/AdService.h"

namespace engine {
namespace {

class NullAdService final : public AdService {
public:
    void showInterstitial(const Component*, OnClosed) override {}
    void showRewarded(const Component*, OnResult) override {}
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

} // namespace engine
