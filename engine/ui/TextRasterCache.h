#pragma once
// Glyph images of whole strings, shared by every world text and kept between uses, so that a
// string shown again (the same hit text on the next blow, the same coin reward) is drawn from
// the image made the first time instead of a new one. Holds at most `capacity()` strings; when
// full, the one unused longest makes room. Looking a string up allocates nothing.
// Main thread only.
#include "engine/ui/Text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextRasterCache {
public:
    static TextRasterCache& instance();

    /// The image of `text` in `font` ("" = the default font) at `pixelSize`, with outline glyphs
    /// `outlinePx` wider when that is above 0. nullptr for an empty string or a missing font.
    const TextRaster* get(const std::string& font, std::string_view text, int pixelSize, int outlinePx);

    /// How many images the cache has made so far (a hit that makes none is served from cache).
    int builds() const { return m_builds; }
    size_t size() const { return m_entries.size(); }
    static constexpr size_t capacity() { return 256; }
    /// Drops every image (tests).
    void clear();

private:
    struct Entry {
        std::string font, text;
        int pixelSize = 0, outlinePx = 0;
        bool failed = false;
        uint64_t lastUse = 0;
        std::unique_ptr<TextRaster> raster;
    };
    std::vector<Entry> m_entries;
    uint64_t m_tick = 0;
    int m_builds = 0;
};

} // namespace engine
