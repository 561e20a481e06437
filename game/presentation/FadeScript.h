#pragma once
// The full-screen fade: a fade-in uncovers the screen, a fade-out covers it in `colorNormal`.
// While a fade runs the input blocker is up, so nothing under the fade can be pressed; it comes
// down when a fade-in ends and stays up after a fade-out (a fade-out always precedes a scene
// load). Fades count real seconds, so they run while the game is paused.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
}

class FadeScript : public engine::Component {
    ENGINE_COMPONENT(FadeScript)
public:
    void reflect(engine::Fields& f) override;
    void awake() override;
    void update() override;

    engine::Ref<engine::GameObject> blockClick; ///< full-screen input blocker, shown while a fade runs
    engine::Ref<engine::Image> img;             ///< the full-screen image whose alpha is animated
    engine::Color32 colorNormal{0, 0, 0, 255};  ///< the fade colour

    /// Fades from fully covered to clear over `duration` real seconds.
    void loadIn(float duration);
    /// Fades from clear to covered over `duration` real seconds.
    void loadOut(float duration);
    /// Alpha 0..255 of the fade colour, applied to the image at once.
    void setAlpha(int value);
    /// Takes the input blocker down.
    void offblock();

    bool fadingIn() const { return isLoadIn; }
    bool fadingOut() const { return isLoadOut; }
    int alpha() const { return colorTemp.a; }

private:
    float timer = 0;   ///< time into the current fade-in
    float timerII = 0; ///< time into the current fade-out
    float timeMax = 0; ///< duration of the current fade
    bool isLoadIn = false;
    bool isLoadOut = false;
    bool isPlay = false; ///< set by a fade-in, cleared by a fade-out
    engine::Color32 colorTemp{0, 0, 0, 255};
    void showBlock(bool on);
};
