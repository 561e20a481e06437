/*
 * Draws a frame in a fixed order: the main camera's world, the overlay passes by rising order,
 * then the requested screenshots, and finally present(). drawWorld() gathers sprites and particle
 * systems into one sorted list, converts them to screen pixels and sends them through the shared
 * draw list, which the overlay passes reuse afterwards. With a null backend only the screen size
 * is updated. The reusable vectors are members and hold nothing that must outlast a frame.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shapes.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The most recently created system that is still current; each one remembers its predecessor, so
// nested systems must end in reverse order of creation.
RenderSystem* g_current = nullptr;

/// Texture coordinates of a sprite's corners (TL, TR, BR, BL) with flips applied.
void spriteUvs(const Sprite& s, bool flipX, bool flipY, Vec2 (&uv)[4]) {
    // Flips swap texture coordinates and leave the corners alone, so the winding of the quad does
    // not change.
    float u0 = s.uv.x, u1 = s.uv.x + s.uv.w, v0 = s.uv.y, v1 = s.uv.y + s.uv.h;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    uv[0] = {u0, v0};
    uv[1] = {u1, v0};
    uv[2] = {u1, v1};
    uv[3] = {u0, v1};
}

void drawSpriteOrShape(DrawList& list, const Sprite* sprite, SpriteShape shape, const ShapeFrame& f,
                       Color32 c, bool flipX, bool flipY, float cornerRadiusPx) {
    if (!sprite || sprite->isShape) {
        // A sprite that stands for a shape overrides the shape passed in, which counts only when
        // there is no sprite.
        drawShape(list, sprite ? sprite->shape : shape, f, c, cornerRadiusPx);
        return;
    }
    if (!sprite->texture) return;
    const Vec2 ax = f.axisX * f.halfSize.x, ay = f.axisY * f.halfSize.y;
    const Vec2 corners[4] = {f.center - ax - ay, f.center + ax - ay, f.center + ax + ay, f.center - ax + ay};
    Vec2 uv[4];
    spriteUvs(*sprite, flipX, flipY, uv);
    list.drawQuad(sprite->texture, corners, uv, c);
}
} // namespace

RenderSystem::RenderSystem(RenderBackend& backend) : m_backend(&backend), m_previous(g_current) {
    g_current = this;
}

RenderSystem::~RenderSystem() {
    if (g_current == this) g_current = m_previous;
}

RenderSystem* RenderSystem::current() {
    return g_current;
}

int RenderSystem::addOverlayPass(OverlayPass pass, int order) {
    const int id = m_nextPassId++;
    Pass p{id, order, std::move(pass)};
    // upper_bound places a new pass after those of equal order, so ties run in the order they were
    // added: adding order 10 to 0, 10, 20 gives the third place.
    auto at = std::upper_bound(m_passes.begin(), m_passes.end(), order,
                               [](int o, const Pass& q) { return o < q.order; });
    m_passes.insert(at, std::move(p));
    return id;
}

void RenderSystem::removeOverlayPass(int id) {
    std::erase_if(m_passes, [id](const Pass& p) { return p.id == id; });
}

void RenderSystem::requestScreenshot(std::string path) {
    m_screenshots.push_back(std::move(path));
}

void RenderSystem::render() {
    if (m_backend->isNull()) {
        // Headless: keep the screen size right for the camera and the UI, draw nothing.
        Screen::width = m_backend->width();
        Screen::height = m_backend->height();
        m_stats = {};
        if (!m_screenshots.empty()) {
            log::warn("Screenshot skipped: headless runs without an offscreen target draw nothing");
            m_screenshots.clear();
        }
        return;
    }
    draw();
    m_backend->present();
}

void RenderSystem::draw() {
    RenderBackend& be = *m_backend;
    Screen::width = be.width();
    Screen::height = be.height();
    be.resetStats();
    m_stats = {};

    const Camera* cam = Camera::main();
    be.clear(cam ? cam->backgroundColor : Color::black());
    if (cam) drawWorld(*cam);

    // Passes may add or remove passes while running; work on a snapshot of the ids.
    m_passIds.clear();
    for (const Pass& p : m_passes)
        m_passIds.push_back(p.id);
    for (int id : m_passIds) {
        // Looked up again by id because an earlier pass may have changed the vector. A pass
        // removed meanwhile is skipped, and one added now first runs in the next draw.
        auto it = std::find_if(m_passes.begin(), m_passes.end(), [id](const Pass& p) { return p.id == id; });
        if (it == m_passes.end()) continue;
        OverlayPass fn = it->fn; // the pass may remove itself
        // Also drops a clip setting left by the previous pass, which flush() would keep.
        m_list.clear();
        fn(be, m_list);
        m_list.flush(be);
    }

    // Read back before render() calls present(), while the finished frame is still the backend's
    // current contents.
    for (const std::string& path : m_screenshots) {
        std::string error;
        if (!saveScreenshotPng(be, path, &error)) log::error("Screenshot failed: {}", error);
    }
    m_screenshots.clear();

    // Copied last so that the counts cover the world and the overlays. The sprite and particle
    // counts were already added by drawWorld().
    m_stats.geometryCalls = be.stats().geometryCalls;
    m_stats.triangles = be.stats().triangles;
    m_stats.textureUploads = be.stats().textureUploads;
}

void RenderSystem::drawWorld(const Camera& cam) {
    m_items.clear();
    // Only objects of the current engine's live scenes (another engine may be alive in a tool or test).
    const Scene* active = Engine::exists() ? &Engine::current().activeScene() : nullptr;
    const Scene* kept = Engine::exists() ? &Engine::current().persistentScene() : nullptr;
    auto ours = [&](const Component& c) {
        if (!c.hasGameObject()) return false;
        const Scene* s = c.gameObject().scene();
        // Without an engine there is no scene to compare with, so every component that has an
        // object passes.
        return !active || s == active || s == kept;
    };
    for (const SpriteRenderer* r : SpriteRenderer::all())
        if (ours(*r))
            m_items.push_back({r->sortingOrder, r->transform().position().z, r->instanceId(), r, false});
    for (const ParticleSystem* p : ParticleSystem::all())
        if (p->particleCount() > 0 && ours(*p))
            m_items.push_back({p->sortingOrder, p->transform().position().z, p->instanceId(), p, true});
    // Later items cover earlier ones: higher sorting orders come on top, then smaller z. The id
    // settles ties, because the registries reorder themselves on removal and equal items could
    // otherwise swap places between frames.
    std::sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.id < b.id;
    });

    const float pxPerUnit = 1.f / cam.unitsPerPixel();
    const float w = static_cast<float>(cam.pixelWidth()), h = static_cast<float>(cam.pixelHeight());
    auto offscreen = [&](Vec2 c, float radius) {
        return c.x + radius < 0 || c.y + radius < 0 || c.x - radius > w || c.y - radius > h;
    };

    m_list.clear();
    for (const Item& item : m_items) {
        // The flag tells which type the pointer has, so it must match the one pushed above or the
        // cast would be wrong.
        if (!item.particles) {
            const auto& r = *static_cast<const SpriteRenderer*>(item.ptr);
            if (!r.hasSprite()) continue;
            const Transform& t = r.transform();
            const Vec2 scale = t.lossyScale();
            const Vec2 size = r.spriteSize();
            ShapeFrame f;
            f.center = cam.worldToScreen(t.position().xy());
            f.halfSize = {std::fabs(size.x * scale.x) * 0.5f * pxPerUnit,
                          std::fabs(size.y * scale.y) * 0.5f * pxPerUnit};
            // The sum of the half sizes is at least the half diagonal, so it covers every
            // rotation: 30 and 40 give 70, where the corner lies 50 away.
            if (offscreen(f.center, f.halfSize.x + f.halfSize.y)) continue;
            const float rad = t.rotation() * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
            // Screen directions of the object's right and down axes (y is flipped on screen).
            // Shapes are symmetric, so a mirroring scale only matters for images.
            const bool image = r.sprite && !r.sprite->isShape;
            // At 90 degrees the right axis is (0, -1), up on screen. A negative scale turns the
            // axis round because halfSize has already lost the sign.
            f.axisX = Vec2{cs, -sn} * (image && scale.x < 0 ? -1.f : 1.f);
            f.axisY = Vec2{sn, cs} * (image && scale.y < 0 ? -1.f : 1.f);
            // The smaller scale keeps corners round under uneven scaling: a radius of 0.2 at scale
            // (3, 1) stays 0.2 units.
            const float minScale = std::min(std::fabs(scale.x), std::fabs(scale.y));
            drawSpriteOrShape(m_list, r.sprite.get(), r.shape, f, toColor32(r.color), r.flipX, r.flipY,
                              r.cornerRadius * minScale * pxPerUnit);
            ++m_stats.sprites;
        } else {
            const auto& ps = *static_cast<const ParticleSystem*>(item.ptr);
            for (const ParticleSystem::Particle& p : ps.particles()) {
                ShapeFrame f;
                f.center = cam.worldToScreen(p.position);
                const float half = ps.sizeOf(p) * 0.5f * pxPerUnit;
                // Particles under about 0.02 pixels across are skipped, which includes those
                // shrunk to zero. The factor 1.5 exceeds the square root of 2, so a turned square
                // image is not culled while a corner still shows.
                if (half <= 0.01f || offscreen(f.center, half * 1.5f)) continue;
                f.halfSize = {half, half};
                // Only images are turned to the particle's rotation; shapes keep the axes the
                // frame starts with.
                if (ps.sprite && !ps.sprite->isShape) {
                    const float rad = p.rotation * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
                    f.axisX = {cs, -sn};
                    f.axisY = {sn, cs};
                }
                drawSpriteOrShape(m_list, ps.sprite.get(), ps.shape, f, toColor32(ps.colorOf(p)), false,
                                  false, half * 0.3f);
                ++m_stats.particles;
            }
        }
    }
    // Sends the world before draw() starts the overlay passes, which clear this same list and must
    // appear on top.
    m_list.flush(*m_backend);
}

} // namespace engine
