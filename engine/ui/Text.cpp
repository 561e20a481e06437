/*
 * Turns a label's string into a white glyph image and draws it, tinted, inside the element's
 * rectangle. draw() works out the output scale and calls rasterFor(), which compares the current
 * settings with m_key and asks FontLibrary for a new image when they differ. The image is then
 * placed in canvas units and mapped to screen pixels. The cache members are mutable because const
 * calls refill them.
 */
#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"

#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

template <> const EnumInfo& enumInfo<TextAnchor>() {
    static const EnumInfo info{{{"upperLeft", 0},
                                {"upperCenter", 1},
                                {"upperRight", 2},
                                {"middleLeft", 3},
                                {"middleCenter", 4},
                                {"middleRight", 5},
                                {"lowerLeft", 6},
                                {"lowerCenter", 7},
                                {"lowerRight", 8}}};
    return info;
}
template <> const EnumInfo& enumInfo<TextEffect>() {
    static const EnumInfo info{{{"none", 0}, {"outline", 1}, {"shadow", 2}}};
    return info;
}

const char* Text::defaultFontPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

// Settings are listed by hand because the unique_ptr cache cannot be copied; a new setting must be
// added here too. The cache members keep their defaults, so m_builds restarts at 0.
Text::Text(const Text& o)
    : Graphic(o), text(o.text), fontSize(o.fontSize), alignment(o.alignment), font(o.font), wrap(o.wrap),
      effect(o.effect), effectColor(o.effectColor), effectDistance(o.effectDistance) {}

Text::~Text() = default;

void Text::reflect(Fields& f) {
    Graphic::reflect(f);
    f("text", text);
    f("fontSize", fontSize);
    f("alignment", alignment);
    f("font", font);
    f.contentPath("font");
    f("wrap", wrap);
    f("effect", effect);
    f("effectColor", effectColor);
    f("effectDistance", effectDistance);
}

namespace {
// Relies on TextAnchor running row by row, three to a row: MiddleRight is 5, and 5 % 3 = 2 is the
// right column.
int column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int row(TextAnchor a) {
    // By the same order 5 / 3 = 1, the middle row; 0 is the upper row.
    return static_cast<int>(a) / 3;
}
} // namespace

const TextRaster* Text::raster(float scale) const {
    RectTransform* rt = rectTransform();
    return rasterFor(scale, rt ? rt->size().x : 0.f);
}

const TextRaster* Text::rasterFor(float scale, float width) const {
    // The sizes are worked out first and the strings compared in place, so an unchanged label
    // costs no string copies per frame.
    // Past this size glyph images would only eat memory; content asking for more is clamped.
    constexpr int kMaxPixelSize = 1024;
    const int pixelSize =
        std::min(kMaxPixelSize, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    const int align = column(alignment);
    // 0 stands for no wrapping, so a wrapped label is held to at least 1 pixel however narrow it
    // is. A width of 100.5 at scale 1.5 gives 150.
    const int wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(width * scale))) : 0;
    // The default distance (2, -2) is about 2.83 long, so scale 1.5 gives 4 pixels.
    const int outlinePx = effect == TextEffect::Outline
                              ? std::max(1, static_cast<int>(std::lround(effectDistance.length() * scale)))
                              : 0;
    // A remembered failure counts as a result too: the same key returns nullptr without asking
    // FontLibrary again.
    if ((m_raster || m_failed) && m_key.pixelSize == pixelSize && m_key.wrapWidth == wrapWidth &&
        m_key.align == align && m_key.outlinePx == outlinePx && m_key.text == text && m_key.font == font)
        return m_raster.get();

    // Stored before rendering, so that a failure is remembered against the settings that caused
    // it.
    m_key = Key{text, font, pixelSize, wrapWidth, align, outlinePx};
    const Key& k = m_key;
    // This frees the old image, so a pointer returned earlier must not be kept across calls.
    m_raster.reset();
    m_failed = false;
    // A tiny scale can round the size to 0: 36 at 0.01 is 0.36.
    if (k.text.empty() || k.pixelSize <= 0) return nullptr;
    auto r = std::make_unique<TextRaster>();
    if (!FontLibrary::instance().render(FontLibrary::resolve(font), k.text, k.pixelSize, k.wrapWidth, k.align,
                                        k.outlinePx, *r)) {
        m_failed = true;
        return nullptr;
    }
    ++m_builds;
    m_raster = std::move(r);
    return m_raster.get();
}

// Measures at fontSize with no wrap width, so neither the rectangle nor the effect changes the
// result.
Vec2 Text::preferredSize() const {
    return FontLibrary::instance().measure(FontLibrary::resolve(font), text, fontSize);
}

void Text::draw(DrawList& list, const UiFrame& frame) const {
    if (text.empty()) return;
    // Glyphs are made at the output resolution (finer than screen pixels on high-DPI displays)
    // and drawn at screen size, so they stay sharp.
    const float sf = frame.scaleFactor * std::max(1.f, Screen::pixelRatio);
    const Color c = finalColor(frame.alpha);
    // Leaves before rasterFor(), so a fully transparent label builds no image.
    if (c.a <= 0.f) return;
    const Vec2 s = frame.size;
    const TextRaster* r = rasterFor(sf, s.x);
    if (!r || !r->fill) return;

    // Place the glyph image in the element's own space (canvas units, y up), then map it.
    const float rw = static_cast<float>(r->fill->width()) / sf,
                rh = static_cast<float>(r->fill->height()) / sf;
    float x = 0, y = 0;
    switch (column(alignment)) {
    case 0:
        x = 0;
        break;
    case 1:
        // A 120 wide image in a 200 wide element starts at 40. A wider image gives a negative x
        // and overhangs both sides equally.
        x = (s.x - rw) * 0.5f;
        break;
    default:
        x = s.x - rw;
        break;
    }
    switch (row(alignment)) {
    case 0:
        y = s.y - rh;
        break;
    case 1:
        y = (s.y - rh) * 0.5f;
        break;
    default:
        y = 0;
        break;
    }
    // Canvas y points up and screen y down, so the screen's top-left comes from the upper edge, ly
    // + h. Only the position is rounded; the size keeps its fraction.
    auto quad = [&](float lx, float ly, float w, float h) {
        const Vec2 topLeft = frame.toScreen({lx, ly + h});
        const Vec2 bottomRight = frame.toScreen({lx + w, ly});
        // Whole pixels keep unscaled glyphs sharp.
        const float qx = std::round(topLeft.x), qy = std::round(topLeft.y);
        return Rect{qx, qy, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    };
    const Rect full{0, 0, 1, 1};
    // Multiplying by the text's alpha makes the effect fade with the label.
    const Color32 effect32 = toColor32({effectColor.r, effectColor.g, effectColor.b, effectColor.a * c.a});
    // The effect is queued before the fill so that the letters cover it.
    if (effect == TextEffect::Shadow) {
        list.drawQuad(r->fill, quad(x + effectDistance.x, y + effectDistance.y, rw, rh), full, effect32);
    } else if (effect == TextEffect::Outline && r->outline) {
        // The outline image is larger by outlinePx on each side, so moving it back by that amount
        // keeps it centred on the fill.
        const float o = static_cast<float>(r->outlinePx) / sf;
        list.drawQuad(r->outline,
                      quad(x - o, y - o, static_cast<float>(r->outline->width()) / sf,
                           static_cast<float>(r->outline->height()) / sf),
                      full, effect32);
    }
    list.drawQuad(r->fill, quad(x, y, rw, rh), full, toColor32(c));
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Text)
