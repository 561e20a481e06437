/*
 * Software drawing into a row-major buffer of four bytes a pixel. Shapes, glyphs and scaled
 * pictures reach the buffer through blend(), which clips to the picture and mixes by alpha and
 * coverage, so they may lie partly outside it. The constructor and load() write the bytes
 * directly, and savePng() passes them on as they are.
 */
#include "engine/platform/RasterImage.h"

#include "engine/render/Screenshot.h"
#include "engine/ui/FontLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// A size below 1 becomes 1, so the new buffer holds at least one pixel. m_px is sized from m_w and
// m_h and must stay declared after them.
RasterImage::RasterImage(int width, int height, Rgba bg)
    : m_w(std::max(width, 1)), m_h(std::max(height, 1)), m_px(static_cast<size_t>(m_w) * m_h * 4) {
    for (size_t i = 0; i < m_px.size(); i += 4) {
        m_px[i] = bg.r;
        m_px[i + 1] = bg.g;
        m_px[i + 2] = bg.b;
        m_px[i + 3] = bg.a;
    }
}

void RasterImage::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= m_w || y >= m_h) return;
    // Share of the new colour: opaque white over black at coverage 0.5 gives 0 + 255 × 0.5, cut to
    // 127. The alpha already stored does not weigh in the colour mix.
    const float a = std::clamp(coverage, 0.f, 1.f) * (c.a / 255.f);
    uint8_t* p = &m_px[(static_cast<size_t>(y) * m_w + x) * 4];
    p[0] = static_cast<uint8_t>(p[0] + (c.r - p[0]) * a);
    p[1] = static_cast<uint8_t>(p[1] + (c.g - p[1]) * a);
    p[2] = static_cast<uint8_t>(p[2] + (c.b - p[2]) * a);
    p[3] = static_cast<uint8_t>(std::min(255.f, p[3] + (255 - p[3]) * a));
}

void RasterImage::fillRect(int x, int y, int w, int h, Rgba c) {
    // The bounds are cut to the picture, so an oversized rectangle costs only its visible part; a
    // zero or negative size draws nothing.
    for (int j = std::max(y, 0); j < std::min(y + h, m_h); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, m_w); ++i)
            blend(i, j, c);
}

void RasterImage::line(float x0, float y0, float x1, float y1, float thickness, Rgba c) {
    const float r = std::max(thickness, 1.f) / 2.f;
    // The box reaches one pixel beyond the radius to leave room for the soft edge.
    const int minX = static_cast<int>(std::floor(std::min(x0, x1) - r - 1));
    const int maxX = static_cast<int>(std::ceil(std::max(x0, x1) + r + 1));
    const int minY = static_cast<int>(std::floor(std::min(y0, y1) - r - 1));
    const int maxY = static_cast<int>(std::ceil(std::max(y0, y1) + r + 1));
    const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = std::max(minY, 0); y <= std::min(maxY, m_h - 1); ++y)
        for (int x = std::max(minX, 0); x <= std::min(maxX, m_w - 1); ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // t is the place along the segment nearest to the pixel's centre; clamping it to 0..1
            // makes the round ends. A line of no length takes t = 0 instead of dividing by zero,
            // which disc() relies on.
            float t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0.f;
            t = std::clamp(t, 0.f, 1.f);
            const float ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
            const float d = std::sqrt(ex * ex + ey * ey);
            // The edge fades over one pixel: with thickness 4, r is 2, so a centre 1.5 away is
            // fully covered, 2 away half, and 2.5 away not at all.
            if (d < r + 0.5f) blend(x, y, c, r + 0.5f - d);
        }
}

void RasterImage::disc(float cx, float cy, float radius, Rgba c) {
    // line() raises the thickness to at least 1, so a radius below 0.5 draws like 0.5.
    line(cx, cy, cx, cy, radius * 2, c);
}

Vec2 RasterImage::text(int x, int y, const std::string& s, int pixelSize, Rgba c, int align) {
    TextRaster raster;
    if (s.empty() ||
        !FontLibrary::instance().render(FontLibrary::resolve(""), s, pixelSize, 0, 0, 0, raster) ||
        !raster.fill)
        return {};
    const Texture& t = *raster.fill;
    const int left = align == 1 ? x - t.width() / 2 : (align == 2 ? x - t.width() : x);
    const auto px = t.pixels();
    for (int j = 0; j < t.height(); ++j)
        for (int i = 0; i < t.width(); ++i) {
            // Only the raster's alpha is used, as coverage for `c`; its own colour is ignored.
            const uint8_t a = px[(static_cast<size_t>(j) * t.width() + i) * 4 + 3];
            if (a) blend(left + i, y + j, c, a / 255.f);
        }
    return {static_cast<float>(t.width()), static_cast<float>(t.height())};
}

void RasterImage::blitScaled(const RasterImage& src, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    for (int j = 0; j < h; ++j) {
        // Scaling 4 source rows to a height of 2 picks rows 0 and 2; to a height of 8 it uses each
        // row twice.
        const int sy = std::min(src.m_h - 1, j * src.m_h / h);
        for (int i = 0; i < w; ++i) {
            const int sx = std::min(src.m_w - 1, i * src.m_w / w);
            const uint8_t* p = &src.m_px[(static_cast<size_t>(sy) * src.m_w + sx) * 4];
            blend(x + i, y + j, {p[0], p[1], p[2], p[3]});
        }
    }
}

bool RasterImage::load(const std::string& path, RasterImage& out, std::string* error) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        if (error) *error = path + ": cannot read the image: " + IMG_GetError();
        return false;
    }
    // RGBA32 means the bytes r, g, b, a in memory order on any platform, which is the layout of
    // m_px.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!conv) {
        if (error) *error = path + ": " + SDL_GetError();
        return false;
    }
    RasterImage img(conv->w, conv->h);
    SDL_LockSurface(conv);
    // Copied row by row because a surface's pitch may be larger than its width × 4.
    for (int y = 0; y < conv->h; ++y)
        std::memcpy(img.m_px.data() + static_cast<size_t>(y) * conv->w * 4,
                    static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch,
                    static_cast<size_t>(conv->w) * 4);
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    // `out` changes only here, so a failed load leaves it as it was.
    out = std::move(img);
    return true;
}

bool RasterImage::savePng(const std::string& path, std::string* error) const {
    return writePng(path, m_px, m_w, m_h, error);
}

} // namespace engine
