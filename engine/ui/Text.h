#pragma once
// A text label drawn with SDL2_ttf (DejaVu Sans Bold unless `font` names another TTF file).
//
// The string is laid out inside the element's rectangle by `alignment`; with `wrap` lines
// break at the rectangle's width, and '\n' always breaks. The glyph image is made in white and
// tinted when drawn, so it is made again only when the string, the pixel size (font size ×
// canvas scale), the font, the wrap width or the effect change, never for a colour or alpha change.
// A missing font file is reported once in the log and the label then draws nothing.
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextEffect { None, Outline, Shadow };
template <> const EnumInfo& enumInfo<TextAnchor>();
template <> const EnumInfo& enumInfo<TextEffect>();

/// A rendered string: white glyphs with their coverage in alpha.
struct TextRaster {
    TexturePtr fill;
    /// Outline glyphs (TextEffect::Outline), `outlinePx` wider on each side; null otherwise.
    TexturePtr outline;
    int outlinePx = 0;
};

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    Text() = default;
    /// A copy takes the settings; its glyph image is made again when first drawn.
    Text(const Text& o);
    ~Text() override;
    void reflect(Fields& f) override;

    std::string text;
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// TTF file: an absolute path or a path under the content folder ("fonts/Title.ttf"); empty for
    /// the default.
    std::string font;
    bool wrap = true;
    TextEffect effect = TextEffect::None;
    Color effectColor{0, 0, 0, 0.5f};
    /// Shadow offset in canvas units (x right, y up); its length is the outline width.
    Vec2 effectDistance{2, -2};

    /// The glyph image for the current settings at `scale` image pixels per canvas unit (font
    /// sizes past 1024 pixels are clamped); made again only if something it depends on changed.
    /// nullptr for an empty string or a missing font.
    const TextRaster* raster(float scale) const;
    /// How many glyph images this label has made (for tests and the benchmark).
    int rasterBuilds() const { return m_builds; }
    /// Size of the laid-out text in canvas units at scale 1 (0,0 when nothing can be drawn).
    Vec2 preferredSize() const;

    using Graphic::draw;
    void draw(DrawList& list, const UiFrame& frame) const override;

    /// The default font file (DejaVu Sans Bold from fonts-dejavu-core).
    static const char* defaultFontPath();

private:
    const TextRaster* rasterFor(float scale, float width) const;
    struct Key {
        std::string text, font;
        int pixelSize = 0, wrapWidth = 0, align = 0, outlinePx = 0;
    };
    mutable std::unique_ptr<TextRaster> m_raster;
    mutable Key m_key;
    mutable bool m_failed = false; ///< the current key could not be rendered
    mutable int m_builds = 0;
};

} // namespace engine
