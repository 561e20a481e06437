#pragma once
// On-screen joystick: a base and a knob on a UI canvas. A pointer that goes down inside the
// joystick's touch zone (and was not taken by a UI button) steers it: the knob follows the
// pointer within `radius` of the base's centre, and the offset, divided by the radius, is
// written to the named virtual axes (x right, y up, each clamped to -1..1). Releasing the
// pointer recentres the knob and sets the axes back to 0.
//
// Content fields:
//   radius          how far the knob travels from the centre, in canvas units
//   deadZone        fraction of the radius (0..1) that still reads as 0; beyond it the
//                   value rises from 0 so the axes stay continuous
//   horizontalAxis  name of the axis fed with x ("Horizontal"; "Horizontal2" for player two)
//   verticalAxis    name of the axis fed with y ("Vertical"; "Vertical2")
//   base, knob      the two images (children of the joystick's object)
//   following       the base jumps to where the pointer went down (the base of a following
//                   joystick is placed by the game; this is the component's own variant)
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {

class Joystick final : public Component {
    ENGINE_COMPONENT(Joystick)
public:
    float radius = 100.f;
    float deadZone = 0.f;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    Ref<GameObject> base;
    Ref<GameObject> knob;
    bool following = false;

    void reflect(Fields& f) override;
    void update() override;
    void onDisable() override;

    /// The current axis values (x right, y up), each in -1..1.
    Vec2 value() const { return m_value; }
    /// Id of the pointer steering the joystick, or -1.
    int activePointer() const { return m_pointer; }

    /// Axis values for a knob offset (screen pixels, y down) on a joystick of `radius` pixels with
    /// `deadZone`: each component clamped to -1..1, y flipped to point up.
    static Vec2 axesForOffset(Vec2 offset, float radius, float deadZone);

private:
    void release();

    Vec2 m_value;
    int m_pointer = -1;
};

} // namespace engine
