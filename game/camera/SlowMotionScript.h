#pragma once
// Game speed, slow motion and zoom of a match. Holds the match frozen until the countdown ends,
// writes the global time scale every frame of the fight (the normal speed, or the hit slow
// motion after a blow or a death), keeps the physics at 50 steps per real second whatever the
// speed, and zooms the camera: out while the farthest fighter leaves the view window, back in
// when it is inside, and quickly in during a hit slow motion.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine {
class Camera;
}

class SlowMotionScript : public engine::Component {
    ENGINE_COMPONENT(SlowMotionScript)
public:
    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;

    engine::Ref<engine::Camera> cam; ///< the scene's main camera
    static inline engine::Ref<SlowMotionScript> Instance;

    float ortgSizeMin = 8.f;     ///< smallest camera size of the hit zoom
    float ortgSizeMax = 14.f;    ///< largest size of the zoom-out (2 more once started)
    float ortgSizeNormal = 11.f; ///< size the zoom-in returns to
    float timeScale = 1.f;       ///< the normal game speed
    bool zoomIn = false;
    bool zoomOUT = false;
    float smooth = 0.01f;         ///< real seconds between two steps of the countdown zoom-in
    bool camstart = true;         ///< the countdown still runs: the per-frame step does nothing
    float speedZoomOut = 3.f;     ///< zoom-out speed, size units per game second
    bool lookedPlayer = true;     ///< the farthest followed fighter is inside the view window
    float timeSacleOnHit = 0.05f; ///< time scale during a hit slow motion
    float realtimeCDOnHit = 0.2f; ///< real seconds a hit slow motion lasts
    bool outslow = false;
    bool stopcam = false; ///< when set, the per-frame step does nothing
    bool delaySwitchZoomIn = false;
    bool delaySwitchZoomOut = false;
    bool slowOnHit = false;
    int countSlowOnHit = 0;
    int countSlowOnHitLate = 0;
    bool slowDeath = false;

    /// Camera size when the scene starts (the countdown zooms in from there).
    float ortgSizeStart = 16.f;
    /// Camera size set on pause and at the end of a match.
    float ortgSizeReset = 14.f;
    /// Physics step per unit of time scale: 0.02 keeps 50 steps per real second.
    float fixedStepAtScale1 = 0.02f;

    /// A part was hurt: starts a hit slow motion, or makes the running one last longer.
    void _SlowOnHit();
    /// A fighter died: the slow motion lasts about 0.8 real seconds from now.
    void _slowOnDeath();
    /// The match starts: the camera zooms in slowly while the countdown runs.
    void startCamZoom();
    /// Camera back to its reset size (pause, win, loss).
    void SetCamNormal();
    /// Asks for a zoom-in; it starts 0.25 real seconds later unless the direction changes.
    void DelaySwitchZoomIN();
    void DelaySwitchZoomOut();
    void _zoomIn() { zoomIn = true; }

    /// Real seconds the slow motion has run in this scene (for the headless runs).
    double slowMotionSeconds = 0;

private:
    float size() const;
    void setSize(float s);
    engine::Routine delay_SwitchSizeCam(std::string zoom);
    engine::Routine delay_SlowOnHit(float time);
    engine::Routine delay_slowOnDeath();
    /// What a slow-motion wait does when it ends.
    void endSlowOnHitWait();
    engine::Routine delayCamZoomIn_Ready();
};
