#pragma once
// Draws the current engine's live scenes (the active one and the kept objects) once per frame,
// as the engine's render step: clears to the main camera's background colour, draws every
// enabled SpriteRenderer and ParticleSystem through the main camera in sorting order, then runs
// the overlay passes (the UI registers its canvases here), then presents. With the null backend it only keeps
// Screen in step and returns, so headless runs pay next to nothing.
//
// World items are sorted by sortingOrder, then far to near (larger z first), then creation order.
#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Camera;

/// An overlay pass draws into `list` (screen pixels) and may flush it to `backend` itself when it
/// needs to (the system flushes whatever is left after the pass).
using OverlayPass = std::function<void(RenderBackend& backend, DrawList& list)>;

class RenderSystem final : public EngineSystem {
public:
    /// The backend must outlive the system. The newest system is RenderSystem::current().
    explicit RenderSystem(RenderBackend& backend);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The most recently made system still alive, or nullptr.
    static RenderSystem* current();

    RenderBackend& backend() const { return *m_backend; }
    void setBackend(RenderBackend& backend) { m_backend = &backend; }

    /// Adds a pass drawn after the world; passes run by ascending `order`, equal orders in the
    /// order they were added. Returns an id for removeOverlayPass.
    int addOverlayPass(OverlayPass pass, int order = 0);
    void removeOverlayPass(int id);

    /// EngineSystem hook: draws and presents one frame.
    void render() override;
    /// Draws one frame without presenting (tests and screenshots read the pixels after this).
    void draw();

    /// Writes the next drawn frame to `path` as PNG before it is presented (false result and a
    /// log line on failure). Works on every backend that can read back.
    void requestScreenshot(std::string path);

    struct FrameStats {
        int sprites = 0;       ///< sprite renderers drawn
        int particles = 0;     ///< particles drawn
        int geometryCalls = 0; ///< backend drawTriangles calls in the frame (world and overlays)
        int triangles = 0;
        int textureUploads = 0;
    };
    const FrameStats& lastFrame() const { return m_stats; }

private:
    void drawWorld(const Camera& cam);

    struct Pass {
        int id;
        int order;
        OverlayPass fn;
    };
    struct Item {
        int order;
        float z;
        int id;
        const void* ptr;
        bool particles;
    };
    RenderBackend* m_backend;
    RenderSystem* m_previous = nullptr;
    std::vector<Pass> m_passes;
    std::vector<int> m_passIds; // snapshot of the pass ids while they run, reused every frame
    int m_nextPassId = 1;
    DrawList m_list;
    std::vector<Item> m_items;
    std::vector<std::string> m_screenshots;
    FrameStats m_stats;
};

} // namespace engine
