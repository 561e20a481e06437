#pragma once
// The booster controller of a fight scene's pause panel: health (restores the player),
// strength (double damage to enemies for the rest of the match) and kill (every enemy dies).
// Using one resumes the match at once.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <array>

class BoosterScript;

class BoosterManager : public engine::Component {
    ENGINE_COMPONENT(BoosterManager)
public:
    /// A booster was used in this match (reset when the next fight scene's manager is made,
    /// and at the start of every fight scene, so a level without one does not inherit it).
    static inline bool UsedSkill = false;

    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;

    engine::Ref<BoosterScript> boosterHealth, boosterStrengh, boosterKill;
    std::array<int, 3> values{}; ///< stock: health, strength, kill

    /// Uses booster `index` (0 health, 1 strength, 2 kill) if there is stock and it may be used now
    /// (never in endless mode).
    void ActiveBooster(int index);
    /// Refreshes the three buttons and the pause panel's blocks; in endless mode the buttons are
    /// not interactable.
    void setInfoValues();

private:
    /// Waits 0.5 real seconds, then every enemy still alive dies.
    static engine::Routine delayBOOSTER_KILL();
};
