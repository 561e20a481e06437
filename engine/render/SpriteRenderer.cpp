/*
 * Tracks the enabled sprite renderers in one process-wide list and works out their drawn size.
 * onEnable() adds a renderer and onDisable() takes it out; the destructor removes it as well, so
 * all() is not left with a dangling pointer.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

namespace {
std::vector<SpriteRenderer*>& renderers() {
    static std::vector<SpriteRenderer*> list;
    return list;
}
} // namespace

SpriteRenderer::~SpriteRenderer() {
    detail::registryRemove(renderers(), this);
}

void SpriteRenderer::reflect(Fields& f) {
    f("shape", shape);
    f("sprite", sprite);
    f("size", size);
    f("color", color);
    f("sortingOrder", sortingOrder);
    f("flipX", flipX);
    f("flipY", flipY);
    f("cornerRadius", cornerRadius);
}

void SpriteRenderer::onEnable() {
    detail::registryAdd(renderers(), this);
}
void SpriteRenderer::onDisable() {
    detail::registryRemove(renderers(), this);
}

const std::vector<SpriteRenderer*>& SpriteRenderer::all() {
    return renderers();
}

Vec2 SpriteRenderer::spriteSize() const {
    const Vec2 natural = (sprite && !sprite->isShape) ? sprite->size : Vec2{1, 1};
    // Each axis falls back on its own: size {2, 0} with a 1 x 0.5 image gives {2, 0.5}.
    return {size.x != 0 ? size.x : natural.x, size.y != 0 ? size.y : natural.y};
}

Vec2 SpriteRenderer::worldSize() const {
    const Vec2 s = spriteSize();
    if (!hasGameObject()) return s;
    const Vec2 scale = transform().lossyScale();
    // Flipping by a negative scale must not give a negative size.
    return {s.x * std::fabs(scale.x), s.y * std::fabs(scale.y)};
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::SpriteRenderer)
