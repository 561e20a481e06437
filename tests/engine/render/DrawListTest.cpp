/*
 * Checks how a DrawList gathers quads and triangles into batches and replays them on flush. Each
 * test queues geometry, flushes it into a fake backend that keeps what it was handed, and asserts
 * on that record, so no pixels are drawn. A batch lasts as long as neighbouring entries agree in
 * texture and clip rectangle, and the other tests cover index checks and the sense of rotation
 * with y growing downwards.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

/// Records what a flush hands to a backend.
class RecordingBackend final : public RenderBackend {
public:
    // The clip reaches a backend through a separate call, so it is copied in here at the moment of
    // drawing; the backend's own field changes again later.
    struct Call {
        // Serves only to compare identity and keeps nothing alive; the shared pointers held by the
        // test do that.
        const Texture* texture;
        std::optional<IntRect> clip;
        size_t vertices, indices;
        int maxIndex;
    };
    std::vector<Call> calls;
    std::optional<IntRect> clip;

    int width() const override { return 100; }
    int height() const override { return 100; }
    void clear(const Color&) override {}
    void drawTriangles(const TexturePtr& t, std::span<const Vertex> v, std::span<const int> i) override {
        // Starting at -1 tells a call without indices from one whose highest index is 0.
        int mx = -1;
        for (int k : i)
            mx = std::max(mx, k);
        calls.push_back({t.get(), clip, v.size(), i.size(), mx});
    }
    void setClipRect(std::optional<IntRect> r) override { clip = r; }
    void present() override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
};

// Four bytes of 255 make one opaque white pixel. Two textures made here have equal pixels and
// still must not share a batch.
TexturePtr tex(const char* name) {
    return std::make_shared<Texture>(1, 1, std::vector<uint8_t>(4, 255), name);
}

TEST(DrawList, RunsOfOneTextureAndClipShareACall) {
    const TexturePtr a = tex("a"), b = tex("b");
    DrawList list;
    RecordingBackend be;
    for (int i = 0; i < 100; ++i)
        list.drawQuad(a, {0, 0, 1, 1}, {0, 0, 1, 1}, {});
    list.drawQuad(b, {0, 0, 1, 1}, {0, 0, 1, 1}, {});
    list.drawQuad(a, {0, 0, 1, 1}, {0, 0, 1, 1}, {});
    list.setClipRect(IntRect{1, 2, 3, 4});
    list.drawQuad(a, {0, 0, 1, 1}, {0, 0, 1, 1}, {});
    // Draw order has to survive, so the later quad of a cannot join the first hundred: 100 of a,
    // one of b, one of a, one of a under a clip make four.
    EXPECT_EQ(list.batchCount(), 4u);
    list.flush(be);
    ASSERT_EQ(be.calls.size(), 4u);
    EXPECT_EQ(be.calls[0].texture, a.get());
    EXPECT_EQ(be.calls[0].vertices, 400u);
    EXPECT_EQ(be.calls[0].indices, 600u);
    EXPECT_EQ(be.calls[0].maxIndex, 399); // indices are local to each call
    EXPECT_EQ(be.calls[1].texture, b.get());
    EXPECT_EQ(be.calls[1].maxIndex, 3);
    EXPECT_FALSE(be.calls[2].clip);
    EXPECT_EQ(be.calls[3].clip, (IntRect{1, 2, 3, 4}));
    EXPECT_FALSE(be.clip) << "the clip is lifted after the flush";
    EXPECT_TRUE(list.empty());
    // the clip setting outlives a flush, clear() drops it
    list.drawQuad(a, {0, 0, 1, 1}, {0, 0, 1, 1}, {});
    list.flush(be);
    EXPECT_EQ(be.calls.back().clip, (IntRect{1, 2, 3, 4}));
    list.clear();
    list.drawQuad(a, {0, 0, 1, 1}, {0, 0, 1, 1}, {});
    list.flush(be);
    EXPECT_FALSE(be.calls.back().clip);
}

TEST(DrawList, TrianglesNamingMissingCornersAreDropped) {
    DrawList list;
    RecordingBackend be;
    const Vertex v[3] = {{{0, 0}, {}, {}}, {{1, 0}, {}, {}}, {{0, 1}, {}, {}}};
    const int idx[] = {0, 1, 2, 0, 1, 7, 2, 1, -1, 2, 1}; // one good triangle, two bad, a stray pair
    list.drawTriangles(nullptr, v, idx);
    list.drawTriangles(nullptr, {}, {}); // nothing
    list.flush(be);
    // The call without vertices adds no batch, and the bad triples go without taking the good one
    // along: eleven indices shrink to three.
    ASSERT_EQ(be.calls.size(), 1u);
    EXPECT_EQ(be.calls[0].indices, 3u);
    // without indices, the vertices themselves are the triangles
    list.drawTriangles(nullptr, v, {});
    list.flush(be);
    EXPECT_EQ(be.calls.back().indices, 3u);
}

TEST(DrawList, RotationTurnsCounterClockwiseOnScreenAboutThePivot) {
    DrawList list;
    // Keeps just the vertices of the latest call, so after flushing one quad it holds that quad's
    // four corners.
    struct Grab final : public RenderBackend {
        std::vector<Vertex> v;
        int width() const override { return 1; }
        int height() const override { return 1; }
        void clear(const Color&) override {}
        void drawTriangles(const TexturePtr&, std::span<const Vertex> vs, std::span<const int>) override {
            v.assign(vs.begin(), vs.end());
        }
        void setClipRect(std::optional<IntRect>) override {}
        void present() override {}
        bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    } be;
    // A 2 × 2 square centred on (10, 10) turned 90°: its top-left corner (9, 9) goes to the
    // bottom-left (9, 11), as the hands of a clock would not.
    list.drawQuad(nullptr, {9, 9, 2, 2}, {0, 0, 1, 1}, {}, 90);
    list.flush(be);
    ASSERT_EQ(be.v.size(), 4u);
    EXPECT_NEAR(be.v[0].position.x, 9, 1e-4);
    EXPECT_NEAR(be.v[0].position.y, 11, 1e-4);
    // Texture coordinates stay with their corner, so the image turns along with the quad.
    EXPECT_EQ(be.v[0].uv, (Vec2{0, 0}));
    // about the top-left pivot instead
    list.drawQuad(nullptr, {0, 0, 4, 2}, {0, 0, 1, 1}, {}, 90, {0, 0});
    list.flush(be);
    EXPECT_NEAR(be.v[1].position.x, 0, 1e-4); // top-right (4, 0) goes up to (0, -4)
    EXPECT_NEAR(be.v[1].position.y, -4, 1e-4);
}

} // namespace
} // namespace engine
