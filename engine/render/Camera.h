#pragma once
// Orthographic 2D camera. It looks along +z from its object's position: the usual set-up puts
// the camera at z = −10 and the scene near z = 0; z only orders sprites, it never hides them.
// Its view spans 2 × orthographicSize world units vertically and as much horizontally as the
// screen's aspect ratio gives; with minAspect set, a screen narrower than that aspect (a tall or
// portrait window) widens the view instead of cutting the sides off. The camera's rotation is
// not applied.
//
// Coordinate spaces:
//   world     x right, y up, world units
//   viewport  0..1 from the left and bottom edges to the right and top edges
//   screen    pixels, origin top-left, y down (the space of pointer positions and of the UI)
// For the conversions, z carries the distance along the view axis: world→viewport/screen give
// z = world z − camera z, and the reverse conversions take that distance back.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderRegistry.h"

#include <vector>

namespace engine {

class Camera final : public Component {
    ENGINE_COMPONENT(Camera)
public:
    Camera() = default;
    Camera(const Camera&) = default;
    ~Camera() override;
    void reflect(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    /// Half of the visible height in world units (the zoom). Must stay above 0; smaller values
    /// are treated as 0.01 by the conversions and the renderer.
    float orthographicSize = 5.f;
    /// Width ÷ height the view always keeps at least the width of: on a narrower screen the
    /// visible height grows so that 2 × orthographicSize × minAspect world units stay in view
    /// across. 0: off (the height is fixed and the width follows the screen).
    float minAspect = 0.f;
    /// Fills the screen behind everything.
    Color backgroundColor{0.192f, 0.302f, 0.475f, 1.f};

    /// The main camera: the first enabled camera on an object tagged "MainCamera", else the first
    /// enabled camera that became enabled. nullptr when no camera is live.
    static Camera* main();
    /// Every enabled camera on an active object, in the order they became enabled.
    static const std::vector<Camera*>& allCameras();

    /// Screen size in pixels (Screen::width/height).
    int pixelWidth() const;
    int pixelHeight() const;
    /// Width ÷ height of the screen.
    float aspect() const;
    /// Half the visible width in world units.
    float halfWidth() const;
    /// orthographicSize, kept positive, grown on screens narrower than minAspect.
    float halfHeight() const;

    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    /// 2D shorthands (z ignored).
    Vec2 worldToScreen(Vec2 world) const { return worldToScreenPoint(Vec3(world)).xy(); }
    Vec2 screenToWorld(Vec2 screen) const { return screenToWorldPoint(Vec3(screen)).xy(); }
    /// World units per screen pixel.
    float unitsPerPixel() const;

private:
    template <class T> friend void detail::registryAdd(std::vector<T*>&, T*);
    template <class T> friend void detail::registryRemove(std::vector<T*>&, T*);
    detail::RegistrySlot m_slot;
};

} // namespace engine
