#pragma once
// The Presentation demo scene's remote control: buttons that run each presentation helper and
// each house advert, and (with `autoplay`) a short show that runs them all by itself, so a
// headless run with a screenshot shows them working. The advert results are written to `status`
// and the log in the game's own words.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class RectTransform;
class Text;
} // namespace engine
class EffectFadeCamera;
class FadeScript;
class OldTVScript;
class ScrollSnapRect;

class PresentationDemo : public engine::Component {
    ENGINE_COMPONENT(PresentationDemo)
public:
    void reflect(engine::Fields& f) override;
    void start() override;

    engine::Ref<FadeScript> fade;
    engine::Ref<OldTVScript> oldTV;
    engine::Ref<EffectFadeCamera> swoop;
    engine::Ref<ScrollSnapRect> pager;
    engine::Ref<engine::RectTransform> stripPanel; ///< the snapping strip's moving panel
    engine::Ref<engine::Text> status;
    bool autoplay = false;

    void playFade();
    void playOldTV();
    void playSwoop();
    void showInterstitial();
    void showRewarded();
    void toggleBanner();

private:
    engine::Routine show();
    engine::Routine fadeOutAndIn();
    void say(const std::string& line);
};
