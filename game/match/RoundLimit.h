#pragma once
// The round limit of a fight: when the fight clock reaches `seconds` the round is over. A "TIME
// UP!" banner shows, and the health left decides: the player wins when the share of health the
// player's side has left is greater than the share the other side has left by at least `winLead`
// (the other side's share counts every fighter of it, those already down as nothing and those
// still to come in as whole): a round run out on a scratch or two, which a player who never
// touched the stick can win, is no win. A smaller lead or an equal share is a loss, except in a
// two-player arena, where any lead wins, and on an equal share the fighter that landed more
// blows wins and an equal count is a draw. The result then takes the normal road: the win
// or loss banner, five real seconds, the end panel. Endless mode has no limit: a run there ends
// with the player's fall. In the last `warnSeconds` the HUD clock turns `warnColor` and pulses
// (the clock's own Animation, if it has one).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Text;
}
class HealthScript;

class RoundLimit : public engine::Component {
    ENGINE_COMPONENT(RoundLimit)
public:
    void reflect(engine::Fields& f) override;
    void update() override;

    enum class Result { Undecided, Won, Lost, Draw };

    float seconds = 120.f;    ///< fight clock seconds a round lasts at most
    float warnSeconds = 10.f; ///< the clock warns this long before the end
    engine::Color warnColor{1.f, 0.33f, 0.3f, 1.f};
    float bannerSeconds = 1.5f; ///< real seconds "TIME UP!" shows before the result banner
    std::string timeUpText = "TIME UP!";
    std::string drawText = "DRAW!";
    /// The lead in share of health left (0..1) that wins a round on time; 0: any lead.
    float winLead = 0.f;
    /// End panel lines that say why the match ended; on a time-up they say so instead.
    engine::Ref<engine::Text> infoWin, infoLose;
    std::string infoWinText = "Time up: you had more health left";
    std::string infoLoseText = "Time up: the enemies had more health left";
    std::string infoCloseText = "Time up: you were not far enough ahead";
    /// Hidden when the round ends on time (a revive cannot give back the time).
    engine::Ref<engine::GameObject> reviveButton;

    /// Health left against health in all, of one side.
    struct Share {
        int64_t left = 0;
        int64_t full = 0;
    };
    /// The time-up decision on the two sides' shares; the player's must be ahead by `lead`
    /// (outside two-player arenas); `twoPlayer` breaks an equal share on the blows each side
    /// landed (`blowsOne` by the player's side), else an equal share loses.
    static Result decide(Share player, Share others, bool twoPlayer, int blowsOne, int blowsTwo, float lead = 0.f);

    /// What the round's end was decided as (Undecided until the time is up).
    Result result() const { return m_result; }

private:
    struct Entry {
        engine::Ref<HealthScript> health;
        int id = 0;
        int full = 0; ///< its health when last seen
    };
    /// Every fighter's health of the scene, those not yet brought in included.
    void takeRoster();
    void timeUp();
    void warn();
    engine::Routine announce();

    std::vector<Entry> m_roster;
    bool m_rosterTaken = false;
    bool m_warned = false;
    bool m_clockShown = false;
    float m_ownClock = 0; ///< the fight clock when the scene has no HUD
    Result m_result = Result::Undecided;
};
