#pragma once
// RenderBackend on SDL2's renderer: either the renderer of a Window (hardware accelerated,
// vsync) or an offscreen software renderer drawing into a memory surface, which works without
// a display and is what screenshots in headless runs and tests use.
//
// Each drawTriangles call is one SDL_RenderGeometry call; DrawList merges quads that share a
// texture so a frame needs only a few of them.
#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Window;

class SdlRenderBackend final : public RenderBackend {
public:
    /// The window's renderer. Throws std::runtime_error with SDL's reason when it cannot be made.
    explicit SdlRenderBackend(Window& window, bool vsync = true);
    /// An offscreen software target of width × height pixels (needs no display).
    /// Throws std::runtime_error when the surface or renderer cannot be made.
    static std::unique_ptr<SdlRenderBackend> createOffscreen(int width, int height);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    int width() const override;
    int height() const override;
    void clear(const Color& color) override;
    void drawTriangles(const TexturePtr& texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    void setClipRect(std::optional<IntRect> rect) override;
    void present() override;
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    bool isOffscreen() const { return m_surface != nullptr; }
    /// Textures currently uploaded (diagnostics and tests).
    size_t uploadedTextureCount() const { return m_textures.size(); }

private:
    SdlRenderBackend() = default;
    SDL_Texture* upload(const TexturePtr& texture);
    void dropUnusedTextures();
    void updateScale();

    struct Uploaded {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture = nullptr;
    };
    Window* m_window = nullptr;
    SDL_Surface* m_surface = nullptr; ///< offscreen target only
    SDL_Renderer* m_renderer = nullptr;
    std::unordered_map<uint64_t, Uploaded> m_textures;
    std::vector<int> m_indexScratch;
    int m_logicalWidth = 0;
    int m_logicalHeight = 0;
};

} // namespace engine
