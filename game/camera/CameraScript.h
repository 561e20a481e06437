#pragma once
// The level's multi-target camera: centres on the mean of the player's and the living enemies'
// centre points. After the set of targets changes it glides there (5 % of the way a frame, with
// the old-TV effect once) until a check finds it caught up, then it jumps onto the target every
// frame. Each frame it also tells slow motion whether the farthest target is inside the view
// window, which drives the zoom.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <vector>

class EnemiesManager;
class OldTVScript;

class CameraScript : public engine::Component {
    ENGINE_COMPONENT(CameraScript)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void lateUpdate() override;

    static inline engine::Ref<CameraScript> Instance;

    engine::Ref<engine::Transform> player;                    ///< the player's centre point ("FollowPoint")
    engine::Vec3 target{};                                    ///< where the camera goes this frame
    engine::Ref<EnemiesManager> enemiesManager;               ///< the level's enemy roster
    std::vector<engine::Ref<engine::Transform>> enemiesTrans; ///< enemy centre points followed
    bool styleA = true;                                       ///< glide mode
    bool blockStyleA = false;                                 ///< the glide check routine runs
    engine::Ref<OldTVScript> OldTV; ///< the old-TV screen effect, played on each glide
    float tempDistanceMax = 0;
    engine::Vec3 point_Cam_check{}; ///< the farthest followed point
    float xMax = 0, yMax = 0;
    int countIndex = 0;
    bool contact = true; ///< the camera ended the last frame within 0.05 of its target
    engine::Vec3 pos{};  ///< viewport point of the last window check

    /// The view window of `check`, in viewport units: strictly inside (min, max) on both axes.
    float viewWindowMin = 0.f;
    float viewWindowMax = 0.7f;
    /// Fraction of the remaining way the camera glides each frame.
    float glideFactor = 0.05f;
    /// Keep the view inside the arena: the target is moved so that the view does not reach past
    /// the outer faces of the scene's "platform" pieces (walls, floor, ceiling) where it fits,
    /// and is centred on them on an axis where it does not. Fighters on the floor then sit low
    /// in the frame instead of half of it showing what lies under the floor.
    bool keepInArena = false;
    /// How far past the arena's outer faces the view may still reach (world units), so that a
    /// fight in a corner is not pushed under the HUD at the screen's edge.
    float arenaMargin = 0.f;

    /// `target` moved as keepInArena asks for a view of half-size (halfWidth, halfHeight) and the
    /// arena rectangle [arenaMin, arenaMax]; unchanged while the arena is unknown (min > max).
    static engine::Vec3 clampToArena(engine::Vec3 target, float halfWidth, float halfHeight,
                                     engine::Vec2 arenaMin, engine::Vec2 arenaMax);

    /// A fighter died: stops following the point whose object has this instance id. The entry
    /// is dropped on the next frame, which glides the camera once to its new mean.
    void _RemoveTarger(int id);
    /// Follows the first `value` entries of `transTemp` from the end of this frame (the endless
    /// spawners after each spawn), gliding there.
    void addNewEnemies(int value, const std::vector<engine::Ref<engine::Transform>>& transTemp);
    /// Glides to the next position (revival).
    void slowCam();
    /// Whether world point `p` lies inside the view window; stores its viewport point in `pos`.
    bool check(engine::Vec3 p);

private:
    void startGlide();
    void findArena();
    engine::Vec2 m_arenaMin{1, 1}, m_arenaMax{-1, -1}; ///< the platforms' outer rectangle
    engine::Routine delay_BlockStyleA();
    engine::Routine delay_addNewEnemies(std::vector<engine::Ref<engine::Transform>> list);
};
