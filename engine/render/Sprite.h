#pragma once
// A sprite: a texture region with a size in world units. Sprites are shared (SpritePtr) and
// named; content refers to them by name through SpriteLibrary ("shape/circle", "ui/coin").
#include "engine/core/Fields.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

/// Built-in outline of a sprite drawn without an image. Rounded boxes and capsules keep round
/// corners of the right radius at any size (they are drawn as nine slices, not stretched).
enum class SpriteShape { Box, RoundedBox, Circle, Capsule };
template <> const EnumInfo& enumInfo<SpriteShape>();

struct Sprite {
    std::string name;
    TexturePtr texture;
    /// Part of the texture shown, in 0..1 texture coordinates (top-left origin).
    Rect uv{0, 0, 1, 1};
    /// Size in world units at scale 1 (pixels ÷ pixels per unit for loaded images).
    Vec2 size{1, 1};
    /// Set for the built-in shape sprites; these are drawn from the shared shape texture.
    bool isShape = false;
    SpriteShape shape = SpriteShape::Box;
};

using SpritePtr = std::shared_ptr<const Sprite>;

namespace detail {
std::string spriteAssetName(const void* field);
void setSpriteByName(void* field, const std::string& name);
} // namespace detail

/// A sprite field in `reflect` is an asset named by its sprite name; setting it resolves the
/// name through SpriteLibrary::instance() (an unknown name leaves the field as it is).
template <> struct FieldTraits<SpritePtr> {
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f{FieldKind::Asset, "Sprite"};
            f.getAssetName = &detail::spriteAssetName;
            f.setAssetName = &detail::setSpriteByName;
            return f;
        }();
        return t;
    }
};

} // namespace engine
