/*
 * Turns an image into one shape or one textured quad in screen pixels. Drawing starts from the
 * frame's rectangle, cuts it for a filled type, then takes the shape path or the sprite path. The
 * cut is kept both as a smaller rectangle and as the matching part of 0..1 texture space, so a
 * sprite is cropped, not squeezed.
 */
#include "engine/ui/Image.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/render/DrawList.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

template <> const EnumInfo& enumInfo<ImageType>() {
    static const EnumInfo info{{{"simple", 0}, {"filled", 1}}};
    return info;
}
template <> const EnumInfo& enumInfo<FillMethod>() {
    static const EnumInfo info{{{"horizontal", 0}, {"vertical", 1}}};
    return info;
}

void Image::reflect(Fields& f) {
    Graphic::reflect(f);
    f("sprite", sprite);
    f("shape", shape);
    f("cornerRadius", cornerRadius);
    f("type", type);
    f("fillMethod", fillMethod);
    f("fillOrigin", fillOrigin);
    f("fillAmount", fillAmount);
    f("preserveAspect", preserveAspect);
}

// uv holds fractions of the texture, so a width of 0.25 on a 256-pixel texture gives 64.
Vec2 Image::nativeSize() const {
    if (!sprite || sprite->isShape || !sprite->texture) return {};
    return {sprite->uv.w * static_cast<float>(sprite->texture->width()),
            sprite->uv.h * static_cast<float>(sprite->texture->height())};
}

void Image::setNativeSize() {
    const Vec2 s = nativeSize();
    if (s.x <= 0 || s.y <= 0) return;
    if (RectTransform* rt = rectTransform()) rt->setSize(s);
}

void Image::draw(DrawList& list, const UiFrame& frame) const {
    UiRect r = frame.screenRect();
    const Color c = finalColor(frame.alpha);
    if (c.a <= 0.f || r.w <= 0.f || r.h <= 0.f) return;
    Rect uv{0, 0, 1, 1};
    if (type == ImageType::Filled) {
        const float a = std::clamp(fillAmount, 0.f, 1.f);
        if (a <= 0.f) return;
        if (fillMethod == FillMethod::Horizontal) {
            const float w = r.w * a;
            // With r.x 10, r.w 200 and a 0.25, origin 1 gives a 50-pixel strip at x 160 and uv.x
            // 0.75.
            if (fillOrigin == 1) {
                r.x += r.w - w;
                uv.x = 1.f - a;
            }
            r.w = w;
            uv.w = a;
        } else {
            // Screen y grows downwards: origin 0 (bottom) keeps the lower part.
            const float h = r.h * a;
            if (fillOrigin != 1) {
                r.y += r.h - h;
                uv.y = 1.f - a;
            }
            r.h = h;
            uv.h = a;
        }
    }
    const Color32 c32 = toColor32(c);
    const bool drawsShape = !sprite || sprite->isShape || !sprite->texture;
    if (drawsShape) {
        // A shape sprite's own shape wins; the shape field serves when there is no sprite or it
        // has no texture.
        const SpriteShape s = sprite && sprite->isShape ? sprite->shape : shape;
        const float radius = cornerRadius * frame.scaleFactor;
        ShapeFrame fr;
        fr.center = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        fr.halfSize = {r.w * 0.5f, r.h * 0.5f};
        drawShape(list, s, fr, c32, radius);
        return;
    }
    if (preserveAspect) {
        const Vec2 n = nativeSize();
        if (n.x > 0 && n.y > 0) {
            // The smaller ratio fits both sides: a 50 by 50 sprite in 200 by 100 gets k = 2 and is
            // centred as 100 by 100.
            const float k = std::min(r.w / n.x, r.h / n.y);
            const float w = n.x * k, h = n.y * k;
            r = {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
        }
    }
    const Rect& su = sprite->uv;
    // Maps the cut into the sprite's own region: uv.x 0.75 in a region starting at 0.5 and 0.25
    // wide is 0.6875.
    const Rect texUv{su.x + uv.x * su.w, su.y + uv.y * su.h, uv.w * su.w, uv.h * su.h};
    list.drawQuad(sprite->texture, Rect{r.x, r.y, r.w, r.h}, texUv, c32);
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Image)
