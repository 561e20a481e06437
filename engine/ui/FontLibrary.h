#pragma once
// Opened TTF fonts by file and pixel size, shared by every Text (engine-internal; SDL2_ttf
// stays behind this header). Main thread only.
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace engine {

class FontLibrary {
public:
    static FontLibrary& instance();

    /// Renders `text` in white at `pixelSize`. wrapWidth 0 breaks only at '\n'; align 0/1/2 is
    /// left/centre/right for the lines of a block; outlinePx > 0 also renders the outline
    /// glyphs. Returns false (after one log line per missing file) when nothing can be drawn.
    bool render(const std::string& fontPath, const std::string& text, int pixelSize, int wrapWidth, int align,
                int outlinePx, TextRaster& out);
    /// How many glyph images have been made (all labels together).
    int renders() const;
    /// Size in pixels of `text` laid out without wrapping; (0,0) when the font is missing.
    Vec2 measure(const std::string& fontPath, const std::string& text, int pixelSize);
    /// The file actually opened for a Text's `font` value ("" = the default font).
    static std::string resolve(const std::string& font);
    /// Closes every font (tests; the library reopens on demand).
    void clear();

    ~FontLibrary();

private:
    FontLibrary();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
