// Cost of the UI per frame for a busy menu: 12 panels of 12 buttons (an image and a label
// each), a scroll view of 40 rows and a slider, laid out, drawn into a draw list and hit by a
// pointer. Counters give the quads drawn and the glyph images made while measuring (0 when
// the labels do not change).
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// Holds the scene that both benchmarks run on, built once by the constructor. The entries of texts
// point at components living in the engine's scene, so they are good only as long as this Menu.
struct Menu {
    Engine engine;
    UiSystem ui;
    std::vector<Text*> texts;

    GameObject& rect(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size) {
        GameObject& go = engine.activeScene().createObject(name, &parent.transform());
        auto& rt = go.addComponent<RectTransform>();
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return go;
    }
    // Makes two nested objects of the same size: the outer one carries the image and the Button,
    // its child the text. The text is also remembered in texts so that its raster builds can be
    // counted later.
    void button(GameObject& parent, Vec2 pos, const std::string& label) {
        GameObject& b = rect("Button", parent, pos, {140, 60});
        b.addComponent<Image>().shape = SpriteShape::RoundedBox;
        b.addComponent<Button>();
        GameObject& l = rect("Label", b, {0, 0}, {140, 60});
        auto& t = l.addComponent<Text>();
        t.text = label;
        t.fontSize = 24;
        // The label covers the whole button, so it is kept out of pointer hits and a press lands
        // on the button object beneath it.
        t.raycastTarget = false;
        texts.push_back(&t);
    }

    Menu() {
        log::setConsoleLevel(spdlog::level::warn);
        // No render backend is created here, so the screen size is set by hand before the canvas
        // exists.
        Screen::width = 1280;
        Screen::height = 720;
        GameObject& canvas = engine.activeScene().createObject("Canvas");
        canvas.addComponent<RectTransform>();
        canvas.addComponent<Canvas>();
        for (int p = 0; p < 12; ++p) {
            // Six columns and two rows: panel 7 has p % 6 = 1, so x = -800 + 320 = -480, and as p
            // is not below 6 it sits at y = -250.
            GameObject& panel =
                rect("Panel", canvas, {-800.f + 320.f * (p % 6), p < 6 ? 250.f : -250.f}, {300, 480});
            panel.addComponent<Image>().color = {0.1f, 0.1f, 0.15f, 0.9f};
            // Two columns of six rows, with i / 2 as an integer division: button 5 is odd, so x =
            // 70, and its row is 2, so y = 190 - 140 = 50.
            for (int i = 0; i < 12; ++i)
                button(panel, {i % 2 ? 70.f : -70.f, 190.f - 70.f * static_cast<float>(i / 2)},
                       "Item " + std::to_string(p * 12 + i));
        }
        GameObject& view = rect("List", canvas, {0, 0}, {400, 300});
        view.addComponent<Image>();
        view.addComponent<RectMask2D>();
        // 40 rows at a pitch of 50 make the content 2000 high inside a view of 300, so most rows
        // lie outside the mask.
        GameObject& content = rect("Content", view, {0, 0}, {400, 40 * 50});
        view.addComponent<ScrollRect>().content = content.getComponent<RectTransform>();
        for (int r = 0; r < 40; ++r)
            button(content, {0, 1000.f - 50.f * r}, "Row " + std::to_string(r));
        GameObject& slider = rect("Slider", canvas, {0, -450}, {600, 40});
        slider.addComponent<Image>();
        slider.addComponent<Slider>();
        engine.frame();
    }
};

int builds(const std::vector<Text*>& texts) {
    int n = 0;
    for (const Text* t : texts)
        n += t->rasterBuilds();
    return n;
}

void BM_UiDrawBusyMenu(benchmark::State& state) {
    Menu m;
    DrawList list;
    m.ui.draw(list); // first frame makes the glyph images
    // Four vertices make one quad. The count comes from the warm-up frame and must be read before
    // the list is cleared.
    const size_t quads = list.vertexCount() / 4;
    list.clear();
    const int before = builds(m.texts);
    for (auto _ : state) {
        m.ui.draw(list);
        benchmark::DoNotOptimize(list.vertexCount());
        // Without this the list would grow with each iteration and later frames would cost more
        // than earlier ones.
        list.clear();
    }
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["newTextImages"] = builds(m.texts) - before;
}
BENCHMARK(BM_UiDrawBusyMenu)->Unit(benchmark::kMicrosecond);

void BM_UiPointerPressAndRelease(benchmark::State& state) {
    Menu m;
    Input& in = Input::instance();
    // Input is one shared instance, so state left by an earlier run is dropped first.
    in.reset();
    int id = 1;
    for (auto _ : state) {
        in.pointerDown(id, {640, 360});
        m.ui.dispatch(in);
        // Ending the frame between press and release makes the UI see them in two separate frames,
        // as with a real click.
        in.endFrame();
        in.pointerUp(id, {640, 360});
        m.ui.dispatch(in);
        in.endFrame();
        ++id;
    }
}
BENCHMARK(BM_UiPointerPressAndRelease)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
