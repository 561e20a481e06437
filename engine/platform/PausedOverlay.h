#pragma once
// What a window shows while it does not have the focus: the game's clock stops (the event pump
// pauses it), and the last picture is dimmed under a "Paused" title until the focus returns.
#include "engine/render/DrawList.h"
#include "engine/ui/Text.h"

#include <memory>

namespace engine {

class PausedOverlay {
public:
    /// Draws the overlay into `list` (screen pixels) for a screen of `width` × `height`.
    void draw(DrawList& list, int width, int height);
    /// The title's glyph image, made once (null when no font could be opened).
    const TextRaster* title(int pixelSize);

private:
    std::unique_ptr<TextRaster> m_title;
    int m_pixelSize = 0;
    bool m_failed = false;
};

} // namespace engine
