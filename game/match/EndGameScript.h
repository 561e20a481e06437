#pragma once
// The end-of-match panel: the win page (next level, replay, levels, menu), the loss page
// (revive by video, replay, levels, menu) and the endless game-over page with the best kill
// count ("BESTKILL").
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

class EndGameScript : public engine::Component {
    ENGINE_COMPONENT(EndGameScript)
public:
    void reflect(engine::Fields& f) override;
    void start() override;

    engine::Ref<engine::GameObject> titleLose, titleWin, btnNextLevel;
    engine::Ref<engine::GameObject> endgameNormal; ///< the win/loss page
    engine::Ref<engine::GameObject> endLessModeGo; ///< the endless game-over page
    engine::Ref<engine::Text> txtBestkill, txtCurrentkill;
    /// The win page's stars, one filled image per star over its empty outline.
    std::vector<engine::Ref<engine::Image>> stars;

    void onWin();
    /// Fills the first `earned` stars of the win page and leaves the others as outlines; with a
    /// negative count (a level without missions) the row of stars is hidden.
    void showStars(int earned);
    void _onLose(bool endlessMode);
    /// Stores the endless kill count under "BESTKILL" when it beats the best, and shows both.
    void getBestKill();
};
