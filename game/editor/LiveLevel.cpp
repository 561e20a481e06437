// The editor's live arena (LiveLevel.h).
#include "game/editor/LiveLevel.h"

#include "engine/assets/ContentProblems.h"
#include "engine/assets/Documents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/WorldText.h"

#include <algorithm>
#include <cmath>

using engine::GameObject;
using engine::Vec2;

namespace {

/// The words of a problem short enough to stand over its piece: what is wrong, without the
/// "(expected ...)" that the settings panel shows in full.
std::string shortWords(const std::string& what) {
    const size_t cut = what.find(" (expected");
    return cut == std::string::npos ? what : what.substr(0, cut);
}

} // namespace

// Joins the rectangles of all sprites under the objects into one world box. A piece with no sprite
// keeps the one-unit square around its origin, so it can still be pressed.
WorldBox LiveLevel::measure(const std::vector<engine::Ref<GameObject>>& objects, Vec2 origin) {
    WorldBox box{origin - Vec2{0.5f, 0.5f}, origin + Vec2{0.5f, 0.5f}};
    bool any = false;
    std::vector<engine::SpriteRenderer*> renderers;
    for (const auto& ref : objects) {
        const GameObject* go = ref.get();
        if (!go) continue;
        renderers.clear();
        go->getComponentsInChildren<engine::SpriteRenderer>(renderers);
        for (const engine::SpriteRenderer* r : renderers) {
            const Vec2 p = r->transform().position().xy();
            Vec2 half = r->worldSize() * 0.5f;
            // A mirrored sprite can have a negative size, which would swap the box's min and max.
            half = {std::fabs(half.x), std::fabs(half.y)};
            // A sprite turned away from 0 or 180 degrees gets a square of its longer half side
            // instead of an exact rotated outline: half sizes 2 by 0.5 at 90 degrees become 2 by
            // 2.
            if (std::fmod(std::fabs(r->transform().rotation()), 180.f) > 0.5f) {
                const float m = std::max(half.x, half.y);
                half = {m, m};
            }
            // The first sprite replaces the fallback square, which would otherwise widen the box
            // of a small or offset piece.
            if (!any) box = {p - half, p + half};
            box.min = {std::min(box.min.x, p.x - half.x), std::min(box.min.y, p.y - half.y)};
            box.max = {std::max(box.max.x, p.x + half.x), std::max(box.max.y, p.y + half.y)};
            any = true;
        }
    }
    return box;
}

void LiveLevel::clear() {
    // The destructor comes through here too, possibly after the engine has gone; then there is no
    // scene to destroy objects in and only the references are dropped.
    if (!engine::Engine::exists()) {
        m_pieces.clear();
        return;
    }
    engine::Engine& engine = engine::Engine::current();
    for (Live& l : m_pieces)
        for (auto& ref : l.objects)
            if (GameObject* go = ref.get()) engine.destroy(*go);
    m_pieces.clear();
}

// Writes the document out as a scene, builds that in a scratch scene for the rules to check, then
// copies its root objects into the active scene. The scratch scene ends with this call, so the
// live pieces must be copies. Piece indices from before the call refer to the old document.
std::vector<PieceProblem> LiveLevel::rebuild(const LevelDocument& doc, const LiveLevelStyle& style) {
    clear();
    engine::Engine& engine = engine::Engine::current();
    const WrittenLevel written = writeLevel(doc);
    engine::Scene scratch("level editor", -1);
    engine::ContentProblems problems;
    const bool built = engine::buildSceneDocument(written.scene, "level", scratch, problems);
    std::vector<std::string> lines;
    for (const engine::ContentProblem& p : problems.items())
        lines.push_back(p.pointer + ": " + p.message);
    // The rules run even when the build failed; they are handed its result and its messages.
    std::vector<PieceProblem> found = checkWrittenLevel(written, scratch, built, lines);

    // One entry per document piece, even if nothing gets built, so an index here means the same
    // piece as in doc.pieces and in PieceProblem.
    m_pieces.resize(doc.pieces.size());
    for (size_t i = 0; i < doc.pieces.size(); ++i)
        m_pieces[i].origin = doc.pieces[i].position;
    if (built) {
        const std::vector<GameObject*> roots = scratch.rootObjects();
        // Root objects and pieceOfObject are matched by position, so the loop stops at the shorter
        // of the two. A negative entry is an object that belongs to no piece, and it is not shown.
        for (size_t o = 0; o < roots.size() && o < written.pieceOfObject.size(); ++o) {
            const int piece = written.pieceOfObject[o];
            if (piece < 0) continue;
            const LevelPiece& p = doc.pieces[static_cast<size_t>(piece)];
            // A wave's spawner acts only in a fight; its spawn point stands for it here.
            if (p.role == "spawner" && o == static_cast<size_t>(written.objectOf[static_cast<size_t>(piece)]))
                continue;
            GameObject& copy = engine.instantiate(*roots[o]);
            m_pieces[static_cast<size_t>(piece)].objects.push_back(&copy);
            if (p.role == "slidingSaw" && p.travel != 0) {
                // The track it slides along: from where it starts to its far end, in the world.
                GameObject& track = engine.activeScene().createObject("Saw track");
                // The track is centred half the travel away and its length ignores the sign: a saw
                // at x = 2 with travel -6 gets a centre at -1 and a length of 6.3, the extra 0.3
                // reaching 0.15 past each end.
                track.transform().setPosition({p.position + Vec2{p.travel * 0.5f, 0}, 0});
                auto& r = track.addComponent<engine::SpriteRenderer>();
                r.shape = engine::SpriteShape::RoundedBox;
                r.size = {std::fabs(p.travel) + 0.3f, 0.3f};
                r.color = style.pathColor;
                r.sortingOrder = -5;
                m_pieces[static_cast<size_t>(piece)].objects.push_back(&track);
            }
            if (p.role == "spawner") {
                auto& mark = copy.addComponent<engine::SpriteRenderer>();
                mark.shape = engine::SpriteShape::Circle;
                mark.size = {1.6f, 1.6f};
                mark.color = {0.95f, 0.6f, 0.1f, 0.8f};
                // As a child of the copy the label follows it when dragged. It stays out of the
                // piece's object list, since moveTo would then shift it twice.
                GameObject& words = engine.activeScene().createObject("Wave label", &copy.transform());
                words.transform().setLocalPosition({0, 1.4f, 0});
                auto& t = words.addComponent<engine::WorldText>();
                t.text = "WAVE x" + std::to_string(p.waveCount);
                t.height = style.labelHeight;
            }
        }
    }
    // Boxes are measured before the problem frames and labels are added, so those do not enlarge
    // the area in which a piece can be pressed.
    for (size_t i = 0; i < m_pieces.size(); ++i)
        m_pieces[i].box = measure(m_pieces[i].objects, m_pieces[i].origin);

    // Each piece's first problem stands over it in words, with a frame around the piece.
    std::vector<bool> shown(m_pieces.size(), false);
    // A problem whose index fits no piece gets no mark in the arena, but it is still in the
    // returned list.
    for (const PieceProblem& p : found) {
        if (p.piece < 0 || p.piece >= static_cast<int>(m_pieces.size()) || shown[static_cast<size_t>(p.piece)]) continue;
        shown[static_cast<size_t>(p.piece)] = true;
        Live& l = m_pieces[static_cast<size_t>(p.piece)];
        const Vec2 c = l.box.center();
        GameObject& frame = engine.activeScene().createObject("Problem frame");
        frame.transform().setPosition({c, 0});
        auto& r = frame.addComponent<engine::SpriteRenderer>();
        r.shape = engine::SpriteShape::RoundedBox;
        r.size = l.box.max - l.box.min + Vec2{0.6f, 0.6f};
        r.color = {style.problemColor.r, style.problemColor.g, style.problemColor.b, 0.25f};
        r.sortingOrder = 40;
        GameObject& label = engine.activeScene().createObject("Problem label");
        label.transform().setPosition({c.x, l.box.max.y + style.labelHeight, 0});
        auto& t = label.addComponent<engine::WorldText>();
        t.text = shortWords(p.what);
        t.height = style.labelHeight;
        t.color = style.problemColor;
        t.outlineWidth = 2;
        t.sortingOrder = 50;
        // Listed with the piece's own objects, the frame and label move along in a drag and go
        // away in clear.
        l.objects.push_back(&frame);
        l.objects.push_back(&label);
    }
    return found;
}

// Where pieces overlap the smallest box wins, so a small piece on top of a large one can still be
// picked. On equal areas the earlier piece stays chosen.
int LiveLevel::pieceAt(Vec2 p) const {
    int best = -1;
    float bestArea = 0;
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        const WorldBox b = bounds(static_cast<int>(i));
        if (!b.contains(p)) continue;
        if (best < 0 || b.area() < bestArea) {
            best = static_cast<int>(i);
            bestArea = b.area();
        }
    }
    return best;
}

// The target is absolute: the step is measured from where the piece stands now. With origin x = 3
// and 1 already moved, a call for x = 6 shifts the objects by 2 and leaves moved at 3. The origin
// and the measured box stay as built; bounds adds the movement, so hit tests follow the drag.
void LiveLevel::moveTo(int piece, Vec2 at) {
    if (piece < 0 || piece >= static_cast<int>(m_pieces.size())) return;
    Live& l = m_pieces[static_cast<size_t>(piece)];
    const Vec2 step = at - (l.origin + l.moved);
    for (auto& ref : l.objects)
        if (GameObject* go = ref.get()) go->transform().setPosition(go->transform().position() + engine::Vec3{step, 0});
    l.moved = l.moved + step;
}

WorldBox LiveLevel::bounds(int piece) const {
    if (piece < 0 || piece >= static_cast<int>(m_pieces.size())) return {};
    const Live& l = m_pieces[static_cast<size_t>(piece)];
    return {l.box.min + l.moved, l.box.max + l.moved};
}

// Counts the listed references, so a saw's track, a problem frame and its label each add one.
size_t LiveLevel::objectCount() const {
    size_t n = 0;
    for (const Live& l : m_pieces)
        n += l.objects.size();
    return n;
}
