#pragma once
// On-screen joystick: a base and a knob on a UI canvas.
//
// A pointer that goes down inside the joystick's touch zone (the RectTransform of the joystick's
// own object, or the base's when the object has none) steers it, unless the UI took that pointer
// first (a button over the zone): a touch on a button never steers. The knob follows the pointer
// up to `radius` from the centre, and the offset divided by the radius is written to the named
// virtual axes (x right, y up, each clamped to -1..1). Releasing the pointer puts the knob back,
// sets the axes to 0 and lets the next touch in the zone take over.
//
// The centre is fixed when the pointer goes down: the base's centre, or, with `following`, the
// point where the pointer went down (the base jumps there and returns on release). Moving the
// base while a pointer steers does not change the reading.
//
// The joystick's own images are made non-raycast-targets at awake, so the UI never takes the
// joystick's own touches.
//
// Content fields:
//   radius          how far the knob travels from the centre, in canvas units
//   deadZone        fraction of the radius (0..1) that still reads as 0; beyond it the
//                   value rises from 0, so the axes stay continuous
//   horizontalAxis  name of the axis fed with x ("Horizontal"; "Horizontal2" for player two)
//   verticalAxis    name of the axis fed with y ("Vertical"; "Vertical2")
//   base, knob      the two images' RectTransforms (usually children of the joystick's object)
//   following       the base jumps to where the pointer went down
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {

class RectTransform;

class Joystick final : public Component {
    ENGINE_COMPONENT(Joystick)
public:
    float radius = 100.f;
    float deadZone = 0.f;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    Ref<RectTransform> base;
    Ref<RectTransform> knob;
    bool following = false;

    Joystick() = default;
    /// Copies the settings; the copy holds no pointer and reads 0.
    Joystick(const Joystick& o);

    void reflect(Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;

    /// The current axis values (x right, y up), each in -1..1.
    Vec2 value() const { return m_value; }
    float horizontal() const { return m_value.x; }
    float vertical() const { return m_value.y; }
    /// Id of the pointer steering the joystick, or -1.
    int activePointer() const { return m_pointer; }

    /// Axis values for a knob offset of `offset` screen pixels (y down) on a joystick of `radius`
    /// screen pixels with `deadZone` (fraction of the radius): the offset is limited to the radius,
    /// y is flipped to point up, and each component lies in -1..1. A non-positive radius reads 0.
    static Vec2 axesForOffset(Vec2 offset, float radius, float deadZone);

private:
    void stopUiTakingTouches();
    RectTransform* zone() const;
    float radiusPixels() const;
    void claim(int pointerId, Vec2 pressPosition);
    void steer(Vec2 screenPos);
    void release();

    Vec2 m_value;
    Vec2 m_centre; ///< screen pixels, fixed at press
    Vec2 m_baseRest;
    Vec2 m_knobRest;
    int m_pointer = -1;
    bool m_wroteAxes = false;

    /// Pointers held by some joystick, so overlapping zones never share a finger.
    static inline std::vector<int> s_claimed;
};

} // namespace engine
