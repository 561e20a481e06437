/*
 * Builds textures whose pixel buffer matches their size, each with an id from an atomic counter.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextTextureId{1};
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string name)
    : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0), m_pixels(std::move(rgba)),
      m_name(std::move(name)), m_id(g_nextTextureId++) {
    // A 2 x 2 texture needs 16 bytes: 12 given bytes gain four zeros, 20 lose four.
    m_pixels.resize(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4, 0);
}

const TexturePtr& whiteTexture() {
    static const TexturePtr t = [] {
        auto tex = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255}, "white");
        tex->smooth = false;
        return TexturePtr(tex);
    }();
    return t;
}

} // namespace engine
