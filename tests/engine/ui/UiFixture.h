#pragma once
// A live engine with one UI system, a 1920x1080 screen (one canvas unit per pixel) and helpers
// to build canvases and widgets and to press pointers.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace engine::test {

class UiFixture : public ::testing::Test {
protected:
    Engine engine;
    UiSystem ui;
    Input& in = Input::instance();

    void SetUp() override {
        in.reset();
        in.endFrame();
        Canvas::setScreenSize({1920, 1080});
        engine.addSystem(&ui);
    }
    void TearDown() override {
        engine.removeSystem(&ui);
        in.reset();
        in.endFrame();
        Time::timeScale = 1.f;
        Screen::width = 1280;
        Screen::height = 720;
    }

    GameObject& makeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject& go = engine.activeScene().createObject(name);
        go.addComponent<RectTransform>();
        go.addComponent<Canvas>().sortingOrder = sortingOrder;
        return go;
    }
    /// A centre-anchored element; `pos` is the offset of its centre from the parent's centre
    /// (canvas units, y up).
    GameObject& makeRect(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size) {
        GameObject& go = engine.activeScene().createObject(name, &parent.transform());
        auto& rt = go.addComponent<RectTransform>();
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return go;
    }
    GameObject& makeImage(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size) {
        GameObject& go = makeRect(name, parent, pos, size);
        go.addComponent<Image>();
        return go;
    }
    /// The screen point (pixels, y down) of a canvas offset from the screen centre, at scale 1.
    static Vec2 at(Vec2 canvasOffset) { return {960 + canvasOffset.x, 540 - canvasOffset.y}; }

    /// One UI dispatch as a frame would do it, then the end of that frame.
    void pump() {
        ui.dispatch(in);
        in.endFrame();
    }
    void press(Vec2 p, int id = 0) {
        in.pointerDown(id, p);
        pump();
    }
    void move(Vec2 p, int id = 0) {
        in.pointerMove(id, p);
        pump();
    }
    void release(Vec2 p, int id = 0) {
        in.pointerUp(id, p);
        pump();
    }
    void click(Vec2 p, int id = 0) {
        press(p, id);
        release(p, id);
    }
};

} // namespace engine::test
