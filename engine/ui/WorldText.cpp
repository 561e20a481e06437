/*
 * Draws lines of text that stand in the world, through a camera, as quads in screen pixels.
 * Enabled texts enter a shared registry and disabled ones leave it; drawAllWorldTexts() filters
 * that registry by scene, sorts it into a second static list and has each text draw itself.
 * Drawing and worldRect() both size the text from its cached glyph image, so they agree on its
 * proportions. Both lists are plain statics without a lock, so enabling, disabling and drawing
 * belong on one thread.
 */
#include "engine/ui/WorldText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/ui/TextRasterCache.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(engine::WorldText)

namespace engine {
namespace {
std::vector<WorldText*>& registry() {
    static std::vector<WorldText*> list;
    return list;
}
// Kept between calls because clear() leaves the capacity in place: once it has grown to the
// largest number of texts, refilling it allocates nothing.
std::vector<const WorldText*>& drawOrder() {
    static std::vector<const WorldText*> list;
    return list;
}
} // namespace

WorldText::WorldText() {
    raycastTarget = false;
}

WorldText::~WorldText() {
    // Covers a text destroyed without a prior onDisable(), which would otherwise leave a dangling
    // pointer for the next draw. After an onDisable() the text is no longer listed, so the removal
    // must tolerate that.
    detail::registryRemove(registry(), this);
}

void WorldText::reflect(Fields& f) {
    Graphic::reflect(f);
    f("text", text);
    f("height", height);
    f("fontSize", fontSize);
    f("font", font);
    f.contentPath("font");
    f("outlineWidth", outlineWidth);
    f("outlineColor", outlineColor);
    f("sortingOrder", sortingOrder);
}

void WorldText::onEnable() {
    detail::registryAdd(registry(), this);
}

void WorldText::onDisable() {
    detail::registryRemove(registry(), this);
}

const std::vector<WorldText*>& WorldText::all() {
    return registry();
}

bool WorldText::worldRect(Rect& out, bool scaled) const {
    if (text.empty() || !(height > 0.f)) return false;
    const int px = std::clamp(fontSize, 1, 512);
    // The clamps match those of drawWorld(), so both ask the cache for the same image.
    const TextRaster* r = TextRasterCache::instance().get(font, text, px, std::clamp(outlineWidth, 0, px / 4));
    if (!r || !r->fill || r->fill->height() <= 0) return false;
    const Vec2 scale = scaled ? transform().lossyScale() : Vec2{1.f, 1.f};
    const float h = height * std::fabs(scale.y);
    // The width follows the image's proportions: a 300 x 100 pixel image at height 2 and scale 1
    // covers 6 x 2 units, with its minimum corner 3 left of and 1 below the centre.
    const float w = height * std::fabs(scale.x) * static_cast<float>(r->fill->width()) /
                    static_cast<float>(r->fill->height());
    const Vec2 c = transform().position().xy();
    out = Rect{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    return true;
}

void WorldText::drawWorld(DrawList& list, const Camera& cam) const {
    if (text.empty() || !(height > 0.f)) return;
    const Color c = finalColor(1.f);
    if (c.a <= 0.f) return;
    constexpr int kMaxPixelSize = 512;
    const int px = std::clamp(fontSize, 1, kMaxPixelSize);
    // The outline is at most a quarter of the glyph size: 24 pixels at size 96, and none below
    // size 4.
    const int outline = std::clamp(outlineWidth, 0, px / 4);
    const TextRaster* r = TextRasterCache::instance().get(font, text, px, outline);
    if (!r || !r->fill) return;

    const Transform& t = transform();
    const Vec2 scale = t.lossyScale();
    // With 0.01 units per pixel a text of height 1 is 100 screen pixels tall, so a 125 pixel high
    // image gets k = 0.8.
    const float pxPerUnit = 1.f / cam.unitsPerPixel();
    // Screen pixels per glyph-image pixel.
    const float k = height * std::fabs(scale.y) * pxPerUnit / static_cast<float>(r->fill->height());
    const float kx = k * (std::fabs(scale.y) > 0 ? std::fabs(scale.x / scale.y) : 1.f);
    // Also catches an image of zero height, whose division gives infinity or NaN.
    if (!(k > 0.f) || !std::isfinite(k)) return;
    const Vec2 centre = cam.worldToScreen(t.position().xy());
    const float w = static_cast<float>(r->fill->width()) * kx, h = static_cast<float>(r->fill->height()) * k;
    // Off screen: nothing to draw.
    if (centre.x + w < 0 || centre.x - w > static_cast<float>(cam.pixelWidth()) || centre.y + h < 0 ||
        centre.y - h > static_cast<float>(cam.pixelHeight()))
        return;
    const Rect full{0, 0, 1, 1};
    const float rot = t.rotation();
    // The outline goes in first so that the fill covers its middle. It takes its own image size
    // times the same factors, not the fill's rectangle, so its border keeps its proportion to the
    // letters.
    if (r->outline && outline > 0) {
        const float ow = static_cast<float>(r->outline->width()) * kx,
                    oh = static_cast<float>(r->outline->height()) * k;
        const Color oc{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * c.a};
        list.drawQuad(r->outline, Rect{centre.x - ow * 0.5f, centre.y - oh * 0.5f, ow, oh}, full,
                      toColor32(oc), rot);
    }
    list.drawQuad(r->fill, Rect{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h}, full, toColor32(c), rot);
}

void drawAllWorldTexts(DrawList& list, const Camera& cam) {
    // Without an engine both stay null, and the scene filter below lets every registered text
    // through.
    const Scene* active = Engine::exists() ? &Engine::current().activeScene() : nullptr;
    const Scene* kept = Engine::exists() ? &Engine::current().persistentScene() : nullptr;
    auto& order = drawOrder();
    order.clear();
    for (const WorldText* w : WorldText::all()) {
        if (!w->hasGameObject()) continue;
        const Scene* s = w->gameObject().scene();
        if (active && s != active && s != kept) continue;
        order.push_back(w);
    }
    // The registry has no fixed order and std::sort is not stable, so the instance id settles
    // ties; otherwise overlapping texts of equal order could swap places between frames.
    std::sort(order.begin(), order.end(), [](const WorldText* a, const WorldText* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->instanceId() < b->instanceId();
    });
    for (const WorldText* w : order)
        w->drawWorld(list, cam);
}

} // namespace engine
