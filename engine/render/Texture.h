#pragma once
// An image in memory (RGBA, 8 bits per channel). Textures belong to nobody in particular:
// sprites, texts and shapes share them through TexturePtr, and each backend uploads a
// texture the first time it draws it and forgets its copy once the last TexturePtr is gone.
// So textures can be made before any window exists, in headless runs and in tests.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    /// `rgba` holds width × height pixels, rows top to bottom, 4 bytes each (r, g, b, a; straight
    /// alpha). A size that does not match is padded with transparent pixels or cut.
    Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {});
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    std::span<const uint8_t> pixels() const { return m_pixels; }
    const std::string& name() const { return m_name; }
    /// Unique for the run; backends key their uploaded copies by it.
    uint64_t id() const { return m_id; }
    /// Bilinear filtering when scaled (true) or nearest pixel (false).
    bool smooth = true;

private:
    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
    std::string m_name;
    uint64_t m_id;
};

using TexturePtr = std::shared_ptr<const Texture>;

/// A 1×1 opaque white texture (plain coloured triangles).
const TexturePtr& whiteTexture();

} // namespace engine
