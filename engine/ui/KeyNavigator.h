#pragma once
// The menus by keyboard and gamepad. Once a frame, after the pointers (UiSystem::pollInput):
//
// - Enter, Space, a gamepad's A: presses the focused control when a focus is shown, otherwise
//   the panel's main control (the visible one with the highest `keyMain`, the topmost of
//   equals); with neither, it shows the focus on the first visible control.
// - Escape, a gamepad's B or Start: presses the topmost visible control marked `keyBack` (the
//   pause button in a fight, a panel's back or close button in the menus).
// - Tab / Shift+Tab: moves the focus to the next / previous visible control (in draw order);
//   the arrow keys and the d-pad move it to the nearest control in that direction. A focused
//   slider takes left and right as value steps instead. The first move shows the focus on the
//   main control (or the first control) without moving it.
//
// "Visible" means what a player could tap: an active, enabled, interactable control whose
// centre a pointer press would reach (nothing drawn over it takes the tap first). The focus is
// drawn as a frame around the control; it stays shown (following the main control of each new
// panel) until a pointer goes down. While the game steers with the direction keys (a running
// fight: see steerWithDirectionsThisFrame) the arrows and the d-pad are left to it.
//
// A press reaches a control exactly as a pointer click does (onPointerClick), so a button runs
// its onClick and a toggle flips. Main thread only.
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace engine {

class DrawList;
class GameObject;
class Selectable;
class UiSystem;

class KeyNavigator {
public:
    /// The part of a slider's range one left or right step moves.
    static constexpr float kSliderStep = 0.1f;

    /// Reads this frame's keys and gamepad buttons from `input` and acts on `ui`'s canvases.
    void update(Input& input, UiSystem& ui);
    /// Draws the focus frame (nothing while no focus is shown).
    void draw(DrawList& list) const;

    /// The control with the shown focus, or nullptr.
    Selectable* focused() const;
    /// Hides the focus (a scene switch, a pointer press).
    void clearFocus();

    /// Every control a player could press now, in draw order (back to front), with where it
    /// is on the screen.
    struct Target {
        Selectable* control;
        UiRect screen;
    };
    static std::vector<Target> visibleTargets(const UiSystem& ui);

    /// Called by the game in each frame in which the direction keys (arrows, d-pad) steer a
    /// player: in the next frame they do not move the focus.
    static void steerWithDirectionsThisFrame();

private:
    void press(Selectable& control);
    void showFocus(const std::vector<Target>& targets);
    void move(const std::vector<Target>& targets, Vec2 direction);
    void step(const std::vector<Target>& targets, int by);

    Ref<GameObject> m_focus;
    bool m_shown = false;
    UiRect m_focusRect;
};

} // namespace engine
