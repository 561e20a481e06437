#include "engine/render/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kShapeTextureSize = 128;
}

const TexturePtr& shapeTexture() {
    static const TexturePtr t = [] {
        const int n = kShapeTextureSize;
        std::vector<uint8_t> px(static_cast<size_t>(n * n * 4));
        const float c = n * 0.5f, radius = n * 0.5f;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = x + 0.5f - c, dy = y + 0.5f - c;
                // Coverage of a one-pixel soft edge, so scaled circles stay smooth.
                const float a = clampf(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
                uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(a * 255.f + 0.5f);
            }
        return TexturePtr(std::make_shared<Texture>(n, n, std::move(px), "shape"));
    }();
    return t;
}

void drawShape(DrawList& list, SpriteShape shape, const ShapeFrame& f, Color32 color, float cornerRadius) {
    const Vec2 ax = f.axisX * f.halfSize.x, ay = f.axisY * f.halfSize.y;
    const TexturePtr& tex = shapeTexture();
    float r = 0;
    if (shape == SpriteShape::Capsule)
        r = std::min(f.halfSize.x, f.halfSize.y);
    else if (shape == SpriteShape::RoundedBox)
        r = std::clamp(cornerRadius, 0.f, std::min(f.halfSize.x, f.halfSize.y));

    if (shape == SpriteShape::Box ||
        ((shape == SpriteShape::RoundedBox || shape == SpriteShape::Capsule) && r < 0.5f)) {
        // The disc's solid centre everywhere: a plain box that still batches with the other shapes.
        const Vec2 corners[4] = {f.center - ax - ay, f.center + ax - ay, f.center + ax + ay,
                                 f.center - ax + ay};
        const Vec2 uvs[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
        list.drawQuad(tex, corners, uvs, color);
        return;
    }
    if (shape == SpriteShape::Circle) {
        const Vec2 corners[4] = {f.center - ax - ay, f.center + ax - ay, f.center + ax + ay,
                                 f.center - ax + ay};
        const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        list.drawQuad(tex, corners, uvs, color);
        return;
    }
    // Nine slices: quarter discs of radius r in the corners, the solid centre stretched between.
    // Where the middle column or row has no width (a capsule's short side), the two halves on
    // either side are one linear span, so it is left out: a capsule is three quads, not nine.
    struct Lines {
        float pos[4];
        float uv[4];
        int n = 0;
    };
    auto lines = [r](float half) {
        Lines l;
        const bool middle = half - r > 1e-3f;
        if (middle)
            l = {{-half, -half + r, half - r, half}, {0.f, 0.5f, 0.5f, 1.f}, 4};
        else
            l = {{-half, half, 0, 0}, {0.f, 1.f, 0, 0}, 2};
        return l;
    };
    const Lines xs = lines(f.halfSize.x), ys = lines(f.halfSize.y);
    // An upright shape's slices are axis-aligned quads, which SDL's software renderer blits as
    // rectangles rounded one by one; on whole pixels neighbouring slices meet without a gap.
    const bool upright = (f.axisX.y == 0 && f.axisY.x == 0);
    int base = 0;
    Vertex* v = list.appendVertices(tex, xs.n * ys.n, base);
    for (int j = 0; j < ys.n; ++j)
        for (int i = 0; i < xs.n; ++i) {
            Vec2 p = f.center + f.axisX * xs.pos[i] + f.axisY * ys.pos[j];
            if (upright) p = {std::round(p.x), std::round(p.y)};
            v[j * xs.n + i] = Vertex{p, color, {xs.uv[i], ys.uv[j]}};
        }
    for (int j = 0; j + 1 < ys.n; ++j)
        for (int i = 0; i + 1 < xs.n; ++i) {
            const int a = base + j * xs.n + i, b = a + 1, c = a + xs.n + 1, d = a + xs.n;
            for (int k : {a, b, c, a, c, d})
                list.addIndex(k);
        }
}

} // namespace engine
