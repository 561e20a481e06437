// The overlay a window shows while it has no focus: the picture dimmed, "Paused" over it.
#include "engine/platform/PausedOverlay.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PausedOverlay, DimsTheWholeScreenAndCentresTheTitle) {
    PausedOverlay overlay;
    DrawList list;
    overlay.draw(list, 1280, 720);
    // The veil, and the title when the default font can be opened.
    const TextRaster* title = overlay.title(120);
    ASSERT_NE(title, nullptr) << "the default font renders \"Paused\"";
    ASSERT_TRUE(title->fill);
    EXPECT_GE(list.vertexCount(), 8u);
    EXPECT_EQ(list.batchCount(), 2u) << "a plain veil and the glyph image";
    EXPECT_EQ(overlay.title(120), title) << "the glyph image is made once";

    // Tall or tiny screens still get both, without dividing by zero.
    for (auto [w, h] : {std::pair{360, 800}, std::pair{0, 0}}) {
        DrawList other;
        overlay.draw(other, w, h);
        EXPECT_GE(other.vertexCount(), 8u) << w << "x" << h;
    }
}

} // namespace
} // namespace engine
