#pragma once
// Collects textured, coloured triangles for one pass and hands them to a backend in as few
// drawTriangles calls as possible: consecutive quads with the same texture and clip rectangle
// share one call. Draw order is submission order. The world pass and the UI both draw this way.
//
//     list.drawQuad(texture, {x, y, w, h}, {0, 0, 1, 1}, colour);   // screen pixels
//     list.flush(backend);
#include "engine/render/RenderBackend.h"

#include <optional>
#include <vector>

namespace engine {

class DrawList {
public:
    /// A quad covering `rect` (screen pixels, top-left origin) showing the `uv` part of the
    /// texture (0..1, top-left origin), tinted by `color`, turned by `rotationDeg` (counter-clockwise
    /// as seen on screen) about the point `pivot` given in fractions of the rect (0.5, 0.5 = centre).
    /// A null texture draws plain colour.
    void drawQuad(const TexturePtr& texture, const Rect& rect, const Rect& uv, Color32 color,
                  float rotationDeg = 0, Vec2 pivot = {0.5f, 0.5f});
    /// A quad from four corners (screen pixels) in the order top-left, top-right, bottom-right,
    /// bottom-left, with their texture coordinates in the same order.
    void drawQuad(const TexturePtr& texture, const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color32 color);
    /// Free triangles: `indices` into `vertices`, three per triangle.
    void drawTriangles(const TexturePtr& texture, std::span<const Vertex> vertices,
                       std::span<const int> indices);
    /// Clips what follows to `rect` (screen pixels); nullopt lifts the clip.
    void setClipRect(std::optional<IntRect> rect);

    /// Sends everything to `backend` in order and empties the list (the clip setting stays).
    void flush(RenderBackend& backend);
    /// Drops everything, clip setting included.
    void clear();

    /// Number of drawTriangles calls flush() would make now.
    size_t batchCount() const { return m_batches.size(); }
    bool empty() const { return m_batches.empty(); }
    size_t vertexCount() const { return m_vertices.size(); }

    /// Appends `count` vertices for the caller to fill (valid until the next call on this list)
    /// and returns them; `base` receives the number to add to 0-based corner numbers when
    /// calling addIndex. Follow with addIndex calls, three per triangle, before any other draw.
    Vertex* appendVertices(const TexturePtr& texture, int count, int& base);
    void addIndex(int i);

private:
    struct Batch {
        TexturePtr texture;
        std::optional<IntRect> clip;
        int firstVertex = 0;
        int vertexCount = 0;
        int firstIndex = 0;
        int indexCount = 0;
    };
    Batch& batchFor(const TexturePtr& texture);

    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
    std::vector<Batch> m_batches;
    std::optional<IntRect> m_clip;
};

} // namespace engine
