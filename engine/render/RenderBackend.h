#pragma once
// What the renderer draws with. Three backends: SdlRenderBackend (a window's SDL renderer, or
// an offscreen software surface for screenshots and tests) and NullRenderBackend (draws
// nothing, for headless runs). Chosen at start-up; everything above sees only this interface.
//
// Coordinates are screen pixels with the origin at the top-left and y down, the same space
// as pointer positions. Main thread only.
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

#include <optional>
#include <span>
#include <vector>

namespace engine {

/// Counts since the last resetStats() (RenderSystem resets them at the start of each frame).
struct RenderStats {
    int geometryCalls = 0; ///< triangle batches handed to the backend
    int triangles = 0;
    int textureUploads = 0; ///< textures uploaded (a new or changed texture)
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    /// True for the backend that draws nothing (the renderer then skips its work entirely).
    virtual bool isNull() const { return false; }
    /// Size of the drawing area in screen pixels (window points for a window).
    virtual int width() const = 0;
    virtual int height() const = 0;

    /// Fills the whole target with `color` (and drops any clip rectangle).
    virtual void clear(const Color& color) = 0;
    /// Draws triangles with `texture` (nullptr = plain colour). `indices` index `vertices` three
    /// at a time; empty means the vertices themselves form the triangles.
    virtual void drawTriangles(const TexturePtr& texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) = 0;
    /// Limits drawing to `rect` (screen pixels), or lifts the limit with nullopt.
    virtual void setClipRect(std::optional<IntRect> rect) = 0;
    /// Shows what was drawn (a window flips; offscreen targets keep the pixels for readPixels).
    virtual void present() = 0;
    /// The current contents as RGBA rows (top to bottom), width() × height() pixels in backend
    /// output pixels. False when the backend cannot read back (the null backend).
    virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;

    const RenderStats& stats() const { return m_stats; }
    void resetStats() { m_stats = {}; }

protected:
    RenderStats m_stats;
};

} // namespace engine
