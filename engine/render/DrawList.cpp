/*
 * Builds one vertex array and one index array, cut into batches that each own a contiguous range
 * of both. Drawing calls reserve corners through appendVertices(), which continues or opens a
 * batch, then push indices through addIndex(), which credits the last batch, so two draws must not
 * be interleaved. flush() walks the batches in order and hands the backend each one's slice of the
 * arrays.
 */
#include "engine/render/DrawList.h"

#include <cmath>

namespace engine {

DrawList::Batch& DrawList::batchFor(const TexturePtr& texture) {
    // Only the last batch is compared, because joining an earlier one would change the draw order:
    // textures A, B, A make three batches, A, A, B make two.
    if (m_batches.empty() || m_batches.back().texture != texture || m_batches.back().clip != m_clip) {
        Batch b;
        b.texture = texture;
        b.clip = m_clip;
        b.firstVertex = static_cast<int>(m_vertices.size());
        b.firstIndex = static_cast<int>(m_indices.size());
        m_batches.push_back(std::move(b));
    }
    return m_batches.back();
}

Vertex* DrawList::appendVertices(const TexturePtr& texture, int count, int& base) {
    Batch& b = batchFor(texture);
    // Counted from the batch's first vertex, not the list's, because flush() passes each batch its
    // own vertex span. The second quad of a batch gets base 4 and so indices 4, 5, 6, 4, 6, 7.
    base = b.vertexCount;
    b.vertexCount += count;
    const size_t at = m_vertices.size();
    m_vertices.resize(at + static_cast<size_t>(count));
    return m_vertices.data() + at;
}

void DrawList::addIndex(int i) {
    m_indices.push_back(i);
    m_batches.back().indexCount++;
}

void DrawList::drawQuad(const TexturePtr& texture, const Vec2 (&corners)[4], const Vec2 (&uvs)[4],
                        Color32 color) {
    int base = 0;
    Vertex* v = appendVertices(texture, 4, base);
    // A mirrored quad (negative scale) is re-listed with the usual winding, each corner keeping its
    // texture coordinate: SDL's software renderer turns quads into rectangle copies and drops
    // mirrored ones.
    const Vec2 e1 = corners[1] - corners[0], e2 = corners[3] - corners[0];
    // The sign of the cross product gives the winding: edges (10, 0) and (0, 5) give 50, while the
    // same quad flipped in x has (-10, 0) and gives -50.
    const bool mirrored = e1.x * e2.y - e1.y * e2.x < 0;
    static constexpr int kOrder[2][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}};
    for (int i = 0; i < 4; ++i) {
        const int k = kOrder[mirrored ? 1 : 0][i];
        v[i] = Vertex{corners[k], color, uvs[k]};
    }
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kQuad)
        addIndex(base + i);
}

void DrawList::drawQuad(const TexturePtr& texture, const Rect& rect, const Rect& uv, Color32 color,
                        float rotationDeg, Vec2 pivot) {
    Vec2 corners[4] = {{rect.x, rect.y},
                       {rect.x + rect.w, rect.y},
                       {rect.x + rect.w, rect.y + rect.h},
                       {rect.x, rect.y + rect.h}};
    if (rotationDeg != 0) {
        const Vec2 p{rect.x + rect.w * pivot.x, rect.y + rect.h * pivot.y};
        // Counter-clockwise on screen: with y down this is a clockwise turn of the math axes.
        const float c = std::cos(rotationDeg * kDeg2Rad), s = std::sin(rotationDeg * kDeg2Rad);
        for (Vec2& q : corners) {
            const Vec2 d = q - p;
            // At 90 degrees an offset of (1, 0) becomes (0, -1), which is up on screen.
            q = {p.x + d.x * c + d.y * s, p.y - d.x * s + d.y * c};
        }
    }
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
    drawQuad(texture, corners, uvs, color);
}

void DrawList::drawTriangles(const TexturePtr& texture, std::span<const Vertex> vertices,
                             std::span<const int> indices) {
    if (vertices.empty()) return;
    int base = 0;
    Vertex* v = appendVertices(texture, static_cast<int>(vertices.size()), base);
    std::copy(vertices.begin(), vertices.end(), v);
    if (indices.empty()) {
        for (int i = 0; i + 2 < static_cast<int>(vertices.size()); i += 3)
            for (int k = 0; k < 3; ++k)
                addIndex(base + i + k);
    } else {
        const int n = static_cast<int>(vertices.size());
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            // Checked before the base is added: with base 4 and three vertices, index 5 would
            // become 9 and could reach another draw's corners in the same batch.
            if (indices[i] < 0 || indices[i] >= n || indices[i + 1] < 0 || indices[i + 1] >= n ||
                indices[i + 2] < 0 || indices[i + 2] >= n)
                continue; // a triangle naming a missing corner is dropped
            for (int k = 0; k < 3; ++k)
                addIndex(base + indices[i + static_cast<size_t>(k)]);
        }
    }
}

void DrawList::setClipRect(std::optional<IntRect> rect) {
    m_clip = rect;
}

void DrawList::flush(RenderBackend& backend) {
    std::optional<IntRect> current;
    bool first = true;
    for (const Batch& b : m_batches) {
        // A batch can have vertices but no indices, for example when its triangles were all
        // dropped. The backend reads an empty index span as "use the vertices directly", so it
        // must not be passed on.
        if (b.indexCount == 0) continue;
        // The flag forces a clip call for the first drawn batch even when it has no clip, since
        // the backend's own setting is unknown here.
        if (first || b.clip != current) {
            backend.setClipRect(b.clip);
            current = b.clip;
            first = false;
        }
        backend.drawTriangles(
            b.texture,
            std::span<const Vertex>(m_vertices.data() + b.firstVertex, static_cast<size_t>(b.vertexCount)),
            std::span<const int>(m_indices.data() + b.firstIndex, static_cast<size_t>(b.indexCount)));
    }
    if (!first && current) backend.setClipRect(std::nullopt);
    m_vertices.clear();
    m_indices.clear();
    m_batches.clear();
}

void DrawList::clear() {
    m_vertices.clear();
    m_indices.clear();
    m_batches.clear();
    m_clip.reset();
}

} // namespace engine
