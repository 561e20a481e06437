/*
 * Looks strings up by font, text, pixel size and outline width with a linear scan, and on a miss
 * renders into a new or recycled entry. Each accepted call advances a counter that stamps the
 * entry it touches, and the stamps decide which entry is overwritten. Failed renders are stored
 * too, so a missing font is not tried again while its entry lasts.
 */
#include "engine/ui/TextRasterCache.h"

#include "engine/ui/FontLibrary.h"

#include <algorithm>

namespace engine {

TextRasterCache& TextRasterCache::instance() {
    static TextRasterCache c;
    return c;
}

void TextRasterCache::clear() {
    m_entries.clear();
    m_builds = 0;
}

const TextRaster* TextRasterCache::get(const std::string& font, std::string_view text, int pixelSize,
                                       int outlinePx) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    ++m_tick;
    for (Entry& e : m_entries)
        if (e.pixelSize == pixelSize && e.outlinePx == outlinePx && e.text == text && e.font == font) {
            e.lastUse = m_tick;
            return e.failed ? nullptr : e.raster.get();
        }

    Entry* slot = nullptr;
    if (m_entries.size() < capacity()) {
        if (m_entries.capacity() == 0) m_entries.reserve(capacity());
        slot = &m_entries.emplace_back();
    } else {
        // The recycled entry's old image is freed below, so a pointer returned earlier for it must
        // not be used after a later call.
        slot = &*std::min_element(m_entries.begin(), m_entries.end(),
                                  [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    }
    slot->font = font;
    slot->text = text;
    slot->pixelSize = pixelSize;
    slot->outlinePx = outlinePx;
    slot->lastUse = m_tick;
    slot->raster = std::make_unique<TextRaster>();
    slot->failed = !FontLibrary::instance().render(FontLibrary::resolve(font), slot->text, pixelSize, 0, 1,
                                                   outlinePx, *slot->raster);
    if (slot->failed || !slot->raster->fill) {
        slot->failed = true;
        slot->raster.reset();
        return nullptr;
    }
    ++m_builds;
    return slot->raster.get();
}

} // namespace engine
