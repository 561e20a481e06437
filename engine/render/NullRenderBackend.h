/*
 * Supplies the size that RenderSystem::render() copies into Screen when isNull() is true, which
 * lets that method return before it draws anything.
 */
#pragma once
// The backend of headless runs: remembers a screen size and draws nothing.
#include "engine/render/RenderBackend.h"

namespace engine {

class NullRenderBackend final : public RenderBackend {
public:
    explicit NullRenderBackend(int width = 1280, int height = 720) : m_width(width), m_height(height) {}
    bool isNull() const override { return true; }
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void setSize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    void clear(const Color&) override {}
    void drawTriangles(const TexturePtr&, std::span<const Vertex>, std::span<const int>) override {
        // Calls made directly on this backend are still counted, one per batch; the triangle count
        // stays untouched.
        ++m_stats.geometryCalls;
    }
    void setClipRect(std::optional<IntRect>) override {}
    void present() override {}
    // The output arguments are left as they were, so callers must test the result before using
    // them.
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

private:
    int m_width;
    int m_height;
};

} // namespace engine
