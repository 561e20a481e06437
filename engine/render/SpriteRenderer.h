#pragma once
// Draws a sprite or a built-in shape at its object's position, rotation and scale.
//
// What is drawn: `sprite` when one is set, otherwise `shape` in plain colour. The drawn size
// is `size` (world units at scale 1) times the object's scale; a zero `size` component takes
// the sprite's natural size (1 × 1 for shapes). `color` tints the sprite (multiplies it).
// Sprites are drawn in ascending `sortingOrder`; equal orders go far to near (larger z first),
// then in the order the renderers were created.
#include "engine/core/Component.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine {

class SpriteRenderer final : public Component {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;
    ~SpriteRenderer() override;
    void reflect(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    SpriteShape shape = SpriteShape::Box;
    /// Image to draw instead of the shape (nullptr = the shape).
    SpritePtr sprite;
    /// World units at scale 1; 0 in a component = natural size of the sprite.
    Vec2 size{0, 0};
    Color color = Color::white();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    /// Corner radius of a rounded box in world units at scale 1 (capped at half the shorter side).
    float cornerRadius = 0.15f;

    /// The drawn size at scale 1 in world units (size with natural-size fallbacks applied).
    Vec2 spriteSize() const;
    /// Drawn size in world units with the object's scale applied.
    Vec2 worldSize() const;
    /// True if something is drawn (a sprite with a texture, or a shape).
    bool hasSprite() const { return !sprite || sprite->texture != nullptr || sprite->isShape; }

    /// Every enabled renderer on an active object (unordered).
    static const std::vector<SpriteRenderer*>& all();

private:
    template <class T> friend void detail::registryAdd(std::vector<T*>&, T*);
    template <class T> friend void detail::registryRemove(std::vector<T*>&, T*);
    detail::RegistrySlot m_slot;
};

} // namespace engine
