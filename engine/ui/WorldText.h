#pragma once
// A line of text that lives in the world: it stands at its object's position, moves with it,
// is drawn through the main camera over the world's sprites and particles (and under every
// canvas), and grows and shrinks with the camera's zoom like the fighters do. Floating hit and
// reward texts are made of these.
//
// The glyph image comes from the shared TextRasterCache, made once per string at `fontSize`
// pixels and scaled to `height` world units, so showing a string again makes no new image.
// The colour's alpha (the Graphic colour, which Animation alpha keys drive) fades the text and
// its outline together; the object's scale and z rotation apply. World texts never catch
// pointers.
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace engine {

class Camera;

class WorldText : public Graphic {
    ENGINE_COMPONENT(WorldText)
public:
    WorldText();
    WorldText(const WorldText& o) = default;
    ~WorldText() override;
    void reflect(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    std::string text;
    /// Height of a line of text in world units at scale 1.
    float height = 1.f;
    /// Pixel size the glyph image is made at (bigger is sharper when zoomed in).
    int fontSize = 96;
    /// TTF file as for Text; empty for the default font.
    std::string font;
    /// Outline width in glyph-image pixels (0 = none) and its colour.
    int outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
    /// Draw order among world texts (higher on top; equal orders by creation).
    int sortingOrder = 0;

    /// The world rectangle the letters cover (minimum corner and size), centred on the object and
    /// scaled with it (or at scale 1 when `scaled` is false); rotation is not applied. False for an
    /// empty string or a missing font.
    bool worldRect(Rect& out, bool scaled = true) const;

    /// Adds this text's quads for `cam` to `list` (screen pixels). Nothing for an empty string.
    void drawWorld(DrawList& list, const Camera& cam) const;
    /// Not drawn by canvases: world texts draw through drawAllWorldTexts.
    void draw(DrawList&, const UiFrame&) const override {}
    bool raycast(Vec2) const override { return false; }

    /// Every enabled world text on an active object (unordered).
    static const std::vector<WorldText*>& all();

private:
    template <class T> friend void detail::registryAdd(std::vector<T*>&, T*);
    template <class T> friend void detail::registryRemove(std::vector<T*>&, T*);
    detail::RegistrySlot m_slot;
};

/// Draws every live world text of the current engine's scenes through `cam`, in sorting order.
/// Allocates nothing once the texts' strings are cached.
void drawAllWorldTexts(DrawList& list, const Camera& cam);

} // namespace engine
