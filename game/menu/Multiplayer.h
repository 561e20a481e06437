#pragma once
// The menu's two-player panel: the choice between the classic arena and the boxer arena.
// Loading an arena sometimes shows an interstitial first (one load in three for the classic
// arena, one in four for the boxer arena).
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

class Multiplayer : public engine::Component {
    ENGINE_COMPONENT(Multiplayer)
public:
    static inline engine::Ref<Multiplayer> Instance;

    void reflect(engine::Fields& f) override;
    void start() override;

    engine::Ref<engine::GameObject> GUIVersus;  ///< the arena choice panel
    engine::Ref<engine::GameObject> panelBlock; ///< blocks clicks while the arena loads

    void clickMultiplayer();
    void clickVersus();
    void back_versus();
    void back_multiplayer();
    void click_classic();
    void click_Boxer();
    void InterstitialClosed(std::string advertiser);

private:
    /// Stops the music, waits 0.5 real seconds, draws 0..`top` and shows an interstitial when
    /// the draw is 1, then loads `scene` (without waiting for the advert).
    engine::Routine loadArena(int top, std::string scene);
};
