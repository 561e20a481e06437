// World texts: drawn through the camera from glyph images made once per string.
#include "engine/ui/WorldText.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/ui/TextRasterCache.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

// Draws texts through a camera into a draw list and checks how many raster images were built and
// how many vertices came out. SetUp makes a new engine for each test, with a tagged camera at z
// -10 and texts placed at z 0. The raster cache is a singleton that outlives the engines, so it is
// cleared there too. Texts reach the list either all together through drawAllWorldTexts or singly
// through drawWorld.
struct WorldTexts : ::testing::Test {
    std::unique_ptr<Engine> eng;
    Camera* cam = nullptr;
    void SetUp() override {
        Screen::width = 1280;
        Screen::height = 720;
        eng = std::make_unique<Engine>();
        GameObject& c = eng->activeScene().createObject("Main Camera");
        c.setTag("MainCamera");
        c.transform().setPosition({0, 0, -10});
        cam = &c.addComponent<Camera>();
        cam->orthographicSize = 10;
        TextRasterCache::instance().clear();
    }
    WorldText& text(const char* s, Vec3 at) {
        GameObject& go = eng->activeScene().createObject("Text");
        go.transform().setPosition(at);
        auto& t = go.addComponent<WorldText>();
        t.text = s;
        // A non-zero outline gives each text a second quad, which the vertex count below relies
        // on.
        t.outlineWidth = 4;
        return t;
    }
};

TEST_F(WorldTexts, ARepeatedStringIsDrawnFromTheImageMadeTheFirstTime) {
    text("HEAD PUNCH", {0, 0, 0});
    text("HEAD PUNCH", {3, 2, 0});
    WorldText& other = text("+10", {-3, 1, 0});
    DrawList list;
    for (int frame = 0; frame < 5; ++frame) {
        // Clearing per frame keeps only the last frame's vertices, while the build count adds up
        // over all five.
        list.clear();
        drawAllWorldTexts(list, *cam);
    }
    EXPECT_EQ(TextRasterCache::instance().builds(), 2) << "one image per distinct string";
    // 3 texts x 2 quads x 4 vertices = 24.
    EXPECT_EQ(list.vertexCount(), 3u * 2 * 4) << "outline and fill quads for each text";
    // Changing a live text to a string already in the cache must build nothing new.
    other.text = "HEAD PUNCH";
    list.clear();
    drawAllWorldTexts(list, *cam);
    EXPECT_EQ(TextRasterCache::instance().builds(), 2);
}

TEST_F(WorldTexts, InvisibleOffScreenOrEmptyTextsDrawNothing) {
    struct Case {
        const char* what;
        const char* s;
        Vec3 at;
        float alpha;
    } const cases[] = {{"faded out", "HEAD KICK", {0, 0, 0}, 0.f},
                       {"far outside the view", "HEAD KICK", {400, 0, 0}, 1.f},
                       {"empty", "", {0, 0, 0}, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldText& t = text(c.s, c.at);
        t.color.a = c.alpha;
        DrawList list;
        // Called directly, so the text itself has to decide to draw nothing.
        t.drawWorld(list, *cam);
        EXPECT_EQ(list.vertexCount(), 0u);
        eng->destroy(t.gameObject());
        eng->frame();
    }
}

TEST_F(WorldTexts, OnlyEnabledTextsOnActiveObjectsAreListed) {
    WorldText& t = text("BODY KICK", {0, 0, 0});
    EXPECT_EQ(WorldText::all().size(), 1u);
    t.gameObject().setActive(false);
    EXPECT_TRUE(WorldText::all().empty());
    t.gameObject().setActive(true);
    EXPECT_EQ(WorldText::all().size(), 1u);
    // The point is the middle of the 1280x720 screen, where the text stands, so false does not
    // come from a miss.
    EXPECT_FALSE(t.raycast({640, 360})) << "a world text never takes a touch";
}

} // namespace
} // namespace engine
