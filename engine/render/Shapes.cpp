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
    const float xs[4] = {-f.halfSize.x, -f.halfSize.x + r, f.halfSize.x - r, f.halfSize.x};
    const float ys[4] = {-f.halfSize.y, -f.halfSize.y + r, f.halfSize.y - r, f.halfSize.y};
    static constexpr float kUv[4] = {0.f, 0.5f, 0.5f, 1.f};
    int base = 0;
    Vertex* v = list.appendVertices(tex, 16, base);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            v[j * 4 + i] = Vertex{f.center + f.axisX * xs[i] + f.axisY * ys[j], color, {kUv[i], kUv[j]}};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int a = base + j * 4 + i, b = a + 1, c = a + 5, d = a + 4;
            for (int k : {a, b, c, a, c, d})
                list.addIndex(k);
        }
}

} // namespace engine
