#pragma once
// An RGBA picture drawn in memory for the tools' reports (charts, contact sheets): filled
// rectangles, thick lines, text in the UI's font, other PNG files scaled in, and PNG output.
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

class RasterImage {
public:
    RasterImage(int width, int height, Rgba background = {255, 255, 255, 255});

    int width() const { return m_w; }
    int height() const { return m_h; }
    const std::vector<uint8_t>& pixels() const { return m_px; }

    void fillRect(int x, int y, int w, int h, Rgba c);
    /// A line `thickness` pixels wide (round ends).
    void line(float x0, float y0, float x1, float y1, float thickness, Rgba c);
    void disc(float cx, float cy, float radius, Rgba c);
    /// Text at (x, y); align 0 left, 1 centred on x, 2 right of x; returns the text's size.
    Vec2 text(int x, int y, const std::string& s, int pixelSize, Rgba c, int align = 0);
    /// Draws another picture scaled (nearest pixel) into the rectangle.
    void blitScaled(const RasterImage& src, int x, int y, int w, int h);

    /// Reads a PNG (or any image SDL2_image reads); false with the reason in `error`.
    static bool load(const std::string& path, RasterImage& out, std::string* error = nullptr);
    bool savePng(const std::string& path, std::string* error = nullptr) const;

private:
    void blend(int x, int y, Rgba c, float coverage = 1.f);
    int m_w, m_h;
    std::vector<uint8_t> m_px;
};

} // namespace engine
