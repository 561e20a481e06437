#pragma once
// What a headless run measures of the fight itself, frame by frame from GO! to the result (the
// frames in which the HUD's fight clock runs):
//   dead time     the share of the fight clock that lies in stretches of at least quietSeconds
//                 without a hurting blow (MatchStats' blows dealt or taken);
//   slow motion   the share of real (virtual-clock) fight time spent in hit slow motion;
//   outside arena the share of the camera's view that no piece of the arena's scenery covers,
//                 averaged over the fight frames and at its largest.
// The arena's scenery is every sprite of the scene that does not move with a body (no dynamic or
// kinematic Rigidbody2D on its object or above it) and that is drawn behind the fight (a sorting
// order below 0: the backdrop, or any picture painted behind the fighters wherever it sits), or
// is a platform piece (tagged "platform": walls, floor, ceiling, ledges), or sits under the same
// root object as one (the arena prefab's root). Each sprite covers its world-space bounding
// rectangle. Used by the match runner only (sim, balance). The scenery is looked up again only
// when the scene's objects have changed (GameObject::listsVersion); otherwise a frame allocates
// nothing once the lists have grown.
#include "engine/core/Engine.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class SpriteRenderer;
class Transform;
}

class FightMeasures {
public:
    /// An axis-aligned rectangle in world units (min and max corners).
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    /// Fight-clock seconds without a hurting blow from which a stretch counts as dead.
    double quietSeconds = 3.0;

    /// Reads the frame that has just run: call after every engine frame.
    void afterFrame(const engine::Engine& engine);
    /// Closes the last quiet stretch: call once when the run ends.
    void finish();

    /// The measures (-1: the scene had no fight clock, or no camera, or the fight never began).
    double deadTime() const;
    double slowMotionShare() const;
    double outsideArenaMean() const;
    double outsideArenaMax() const;

    /// The share of `view` (0..1) that none of `cover` covers; `xs` and `spans` are scratch lists
    /// kept by the caller so that a call allocates nothing once they have grown.
    static double uncoveredShare(const Box& view, const std::vector<Box>& cover, std::vector<float>& xs,
                                 std::vector<Box>& spans);
    /// Whether `r` is a piece of the arena's scenery (see above). `arenaRoots` remembers, for
    /// the root objects already asked, whether they hold a platform piece.
    static bool isScenery(const engine::SpriteRenderer& r,
                          std::unordered_map<const engine::Transform*, bool>* arenaRoots = nullptr);

private:
    void refreshScenery();

    bool m_clockSeen = false;
    float m_lastClock = 0;     ///< the fight clock after the previous frame
    double m_lastReal = 0;     ///< the virtual clock after the previous frame
    double m_lastSlow = 0;     ///< SlowMotionScript::slowMotionSeconds after the previous frame
    int m_lastBlows = 0;       ///< blows dealt and taken after the previous frame
    double m_lastBlowClock = 0; ///< the fight clock at the last hurting blow (0: GO!)
    double m_fightClock = 0;   ///< the fight clock at the last fight frame
    double m_dead = 0;         ///< fight-clock seconds in closed dead stretches
    double m_real = 0;         ///< real seconds of fight frames
    double m_slow = 0;         ///< real seconds of hit slow motion in fight frames
    bool m_finished = false;

    int64_t m_viewFrames = 0;
    double m_outsideSum = 0;
    double m_outsideMax = 0;

    std::vector<const engine::SpriteRenderer*> m_scenery;
    uint64_t m_sceneryVersion = 0;
    bool m_sceneryKnown = false;
    std::vector<Box> m_boxes, m_spans;
    std::vector<float> m_xs;
};
