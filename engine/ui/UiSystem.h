#pragma once
// The UI's frame service: pointer dispatch before the game's update, and the list of quads the
// renderer draws over the scene.
//
// Add it to the Engine after the platform's input pump, so that pollInput() sees this frame's
// pointers: each pointer that goes down is given to the topmost raycast target under it (top =
// drawn last: higher canvas sortingOrder, then later in the hierarchy) and marked consumedByUi,
// so gameplay never steers from a touch on a button. A pointer that hits no raycast target is
// left to the game. See PointerHandler.h for presses, clicks and drags.
//
// Everything runs on the main thread; there is at most one UiSystem per Engine (the last made
// is current()).
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/KeyNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRect.h"

#include <memory>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class DrawList;
class RenderSystem;

class UiSystem : public EngineSystem {
public:
    /// Pointer travel in screen pixels before a press becomes a drag.
    static constexpr float kDragThreshold = 10.f;

    /// Hooks the UI's drawing into RenderSystem::current() when there is one.
    UiSystem();
    ~UiSystem() override;
    /// Draws the canvases as an overlay pass of `render` (after the world), and the world texts
    /// through the main camera in a pass just before them; replaces an earlier attachment. The
    /// render system must outlive this or be detached first.
    void attachTo(RenderSystem& render, int order = 100);
    void detach();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The live UiSystem, or nullptr.
    static UiSystem* current();

    void pollInput() override;
    void endFrame() override {}

    /// Dispatches the pointers of `input` (pollInput calls it with Input::instance(), then
    /// hands the frame's keys to keys()).
    void dispatch(Input& input);
    /// The menus' keyboard and gamepad control (see KeyNavigator.h); its focus frame is drawn
    /// over the canvases.
    KeyNavigator& keys() { return m_keys; }
    const KeyNavigator& keys() const { return m_keys; }
    /// The topmost raycast target under a screen point (pixels, y down), or nullptr. Reads the
    /// live canvases only, so it answers with or without a UiSystem in the engine.
    static Graphic* raycast(Vec2 screenPx);
    /// The object that would take a press at `hit` (it, or the nearest above it with an active
    /// press handler), or nullptr.
    static GameObject* pressTargetFrom(GameObject* hit);
    /// The object a pointer going down at this screen point would press: the first object with
    /// an active press handler from the topmost raycast target upwards, exactly as dispatch()
    /// chooses it; nullptr when the point hits no target or the target has no handler above it.
    static GameObject* pressTargetAt(Vec2 screenPx);
    /// A tap on `target` at a screen point, as a pointer that goes down and up there would give
    /// it: its press handlers get down, up and click.
    void tap(GameObject& target, Vec2 screenPx);
    /// Live root canvases, bottom first.
    std::vector<Canvas*> rootCanvases() const;
    /// Every drawable graphic, back to front.
    std::vector<Graphic*> graphicsInDrawOrder() const;
    /// Adds every canvas's quads to `list`, back to front, with the clips of RectMask2D.
    void draw(DrawList& list) const;

    /// A drawable graphic, where it is this frame, and the clip rectangle (screen pixels) of
    /// the masks above it.
    struct Entry {
        Graphic* graphic;
        UiFrame frame;
        UiRect screen; ///< frame.screenRect()
        bool clipped;
        UiRect clip;
    };
    static std::vector<Entry> entriesInDrawOrder();

    /// Forgets pointer state (a scene switch, tests).
    void resetPointers();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    KeyNavigator m_keys;
    UiSystem* m_previous = nullptr;
    RenderSystem* m_render = nullptr;
    int m_passId = 0;
    int m_worldTextPassId = 0;
};

} // namespace engine
