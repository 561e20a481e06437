/*
 * Draws a dimming quad over the whole screen and a centred title on top of it. The title is
 * rasterised at output resolution and kept until another pixel size is asked for.
 */
#include "engine/platform/PausedOverlay.h"

#include "engine/render/Screen.h"
#include "engine/ui/FontLibrary.h"

#include <algorithm>
#include <cmath>

namespace engine {

const TextRaster* PausedOverlay::title(int pixelSize) {
    // A failure is remembered for its size, so a missing font is not tried again on each frame; a
    // new size gets a fresh try.
    if (m_failed && pixelSize == m_pixelSize) return nullptr;
    if (m_title && pixelSize == m_pixelSize) return m_title.get();
    m_pixelSize = pixelSize;
    m_title = std::make_unique<TextRaster>();
    m_failed =
        !FontLibrary::instance().render(FontLibrary::resolve(""), "Paused", pixelSize, 0, 1, 0, *m_title);
    if (m_failed) m_title.reset();
    return m_title.get();
}

void PausedOverlay::draw(DrawList& list, int width, int height) {
    const float w = static_cast<float>(std::max(1, width)), h = static_cast<float>(std::max(1, height));
    list.drawQuad(nullptr, {0, 0, w, h}, {0, 0, 1, 1}, Color32{12, 16, 24, 170});
    // The title is a sixth of the shorter side high, made at the output resolution.
    const float ratio = std::max(1.f, Screen::pixelRatio);
    // For 1280 × 720 at ratio 2 this is 720 / 6 × 2 = 240 pixels; dividing the raster's size by
    // the ratio below brings it back to screen pixels.
    const int px = std::max(8, static_cast<int>(std::lround(std::min(w, h) / 6.f * ratio)));
    const TextRaster* t = title(px);
    if (!t || !t->fill) return;
    const float tw = static_cast<float>(t->fill->width()) / ratio,
                th = static_cast<float>(t->fill->height()) / ratio;
    list.drawQuad(t->fill, {(w - tw) * 0.5f, (h - th) * 0.5f, tw, th}, {0, 0, 1, 1},
                  Color32{255, 255, 255, 255});
}

} // namespace engine
