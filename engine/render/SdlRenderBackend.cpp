/*
 * Draws textured triangles through an SDL2 renderer, either a window's own or a software one over
 * a memory surface. A frame starts with clear, which refreshes the scale and lifts the clip, and
 * ends with present. SDL copies of textures are made on first use, kept by texture id, and dropped
 * in present once the engine's texture is gone. Pixels should be read before present, because SDL
 * leaves the back buffer undefined afterwards.
 */
#include "engine/render/SdlRenderBackend.h"

#include "engine/core/Log.h"
#include "engine/render/Window.h"

#include <SDL.h>

#include <cstddef>
#include <stdexcept>

namespace engine {

// drawTriangles hands Vertex arrays to SDL by pointer cast, so size and field offsets must agree;
// a layout change stops the build here instead of garbling the geometry.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

SdlRenderBackend::SdlRenderBackend(Window& window, bool vsync) : m_window(&window) {
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    m_renderer = SDL_CreateRenderer(window.sdlWindow(), -1, flags);
    if (!m_renderer) {
        log::warn("No accelerated renderer ({}); drawing with the software renderer", SDL_GetError());
        m_renderer = SDL_CreateRenderer(window.sdlWindow(), -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_renderer)
        throw std::runtime_error(std::string("Cannot create the window's renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    updateScale();
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::runtime_error("Cannot create an offscreen target of " + std::to_string(width) + "x" +
                                 std::to_string(height) + " pixels");
    // Owned from here on, so each throw below runs the destructor, which frees whatever was
    // already made. m_window stays null, which keeps updateScale from changing the size set here.
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!b->m_surface)
        throw std::runtime_error(std::string("Cannot create the offscreen surface: ") + SDL_GetError());
    b->m_renderer = SDL_CreateSoftwareRenderer(b->m_surface);
    if (!b->m_renderer)
        throw std::runtime_error(std::string("Cannot create the software renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(b->m_renderer, SDL_BLENDMODE_BLEND);
    b->m_logicalWidth = width;
    b->m_logicalHeight = height;
    return b;
}

// Textures belong to the renderer, and a software renderer draws into the surface, so the order
// must stay textures, renderer, surface.
SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [id, u] : m_textures)
        if (u.texture) SDL_DestroyTexture(u.texture);
    m_textures.clear();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

// Recomputes size and scale from the window, so a resize takes effect at the next clear. An output
// 2560 pixels wide over 1280 window points gives a scale of 2; a window of zero size gets 1
// instead of a division by zero.
void SdlRenderBackend::updateScale() {
    if (!m_window) return;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(m_renderer, &outW, &outH);
    m_logicalWidth = m_window->width();
    m_logicalHeight = m_window->height();
    // Draw in window points; on a high-DPI display SDL rasterises at the finer output resolution.
    const float sx = m_logicalWidth > 0 ? static_cast<float>(outW) / static_cast<float>(m_logicalWidth) : 1.f;
    const float sy =
        m_logicalHeight > 0 ? static_cast<float>(outH) / static_cast<float>(m_logicalHeight) : 1.f;
    SDL_RenderSetScale(m_renderer, sx, sy);
}

int SdlRenderBackend::width() const {
    return m_logicalWidth;
}
int SdlRenderBackend::height() const {
    return m_logicalHeight;
}

void SdlRenderBackend::clear(const Color& c) {
    updateScale();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    const Color32 k = toColor32(c);
    SDL_SetRenderDrawColor(m_renderer, k.r, k.g, k.b, k.a);
    SDL_RenderClear(m_renderer);
}

// Returns the SDL copy of a texture, making it on the first call for its id; pixels and the smooth
// flag are read only then. The entry holds a weak pointer, so caching does not keep the engine's
// texture alive.
SDL_Texture* SdlRenderBackend::upload(const TexturePtr& texture) {
    auto it = m_textures.find(texture->id());
    if (it != m_textures.end()) return it->second.texture;
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       texture->width(), texture->height());
    if (!t) {
        log::error("Cannot upload texture '{}' ({}x{}): {}", texture->name(), texture->width(),
                   texture->height(), SDL_GetError());
    } else {
        SDL_UpdateTexture(t, nullptr, texture->pixels().data(), texture->width() * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, texture->smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        ++m_stats.textureUploads;
    }
    // A failed upload is remembered too (as null), so it is reported once, not every frame.
    m_textures.emplace(texture->id(), Uploaded{texture, t});
    return t;
}

void SdlRenderBackend::drawTriangles(const TexturePtr& texture, std::span<const Vertex> vertices,
                                     std::span<const int> indices) {
    if (vertices.empty()) return;
    SDL_Texture* t = nullptr;
    if (texture) {
        t = upload(texture);
        // SDL takes a null texture to mean untextured, so going on would draw plain coloured
        // triangles in place of the image.
        if (!t) return;
    }
    const auto* v = reinterpret_cast<const SDL_Vertex*>(vertices.data());
    const int n = static_cast<int>(vertices.size());
    if (SDL_RenderGeometry(m_renderer, t, v, n, indices.empty() ? nullptr : indices.data(),
                           static_cast<int>(indices.size())) != 0) {
        log::debug("SDL_RenderGeometry failed: {}", SDL_GetError());
        return;
    }
    ++m_stats.geometryCalls;
    // Without indices SDL takes the vertices three at a time. A quad with 6 indices counts as 2
    // triangles.
    m_stats.triangles += static_cast<int>(indices.empty() ? vertices.size() : indices.size()) / 3;
}

void SdlRenderBackend::setClipRect(std::optional<IntRect> rect) {
    if (!rect) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    const SDL_Rect r{rect->x, rect->y, rect->w > 0 ? rect->w : 0, rect->h > 0 ? rect->h : 0};
    SDL_RenderSetClipRect(m_renderer, &r);
}

void SdlRenderBackend::present() {
    SDL_RenderPresent(m_renderer);
    dropUnusedTextures();
}

void SdlRenderBackend::dropUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // Failed uploads leave here too, with no SDL texture to destroy. erase returns the next
        // entry, so only the other branch advances.
        if (it->second.source.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

// The size returned is in output pixels, not window points: 2560x1440 for a 1280x720 window at
// scale 2. On failure width and height are untouched, though rgba may already have been resized.
bool SdlRenderBackend::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Read the whole output regardless of the current clip and scale.
    SDL_Rect clip;
    const SDL_bool clipped = SDL_RenderIsClipEnabled(m_renderer);
    if (clipped) SDL_RenderGetClipRect(m_renderer, &clip);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    const int rc = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4);
    // Restored before the error check, so a failed read also leaves the caller's clip in place.
    if (clipped) SDL_RenderSetClipRect(m_renderer, &clip);
    if (rc != 0) {
        log::error("Cannot read the renderer's pixels: {}", SDL_GetError());
        return false;
    }
    width = w;
    height = h;
    return true;
}

} // namespace engine
