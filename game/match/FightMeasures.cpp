/*
 * Turns the frames of a fight into shares of dead time, slow motion and uncovered view. afterFrame
 * compares the clocks and the blow count with those of the previous frame, adds the differences to
 * running totals only while the HUD's fight clock advances, and then measures the view against the
 * cached scenery. finish adds the last quiet stretch, and the getters divide the totals. The calls
 * therefore go in that order: afterFrame for every frame, finish once, then deadTime.
 */
#include "game/match/FightMeasures.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/SlowMotionScript.h"
#include "game/match/GUIScreenSpace.h"
#include "game/match/MatchStats.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

using engine::Vec2;

double FightMeasures::uncoveredShare(const Box& view, const std::vector<Box>& cover, std::vector<float>& xs,
                                     std::vector<Box>& spans) {
    const double area = double(view.x1 - view.x0) * double(view.y1 - view.y0);
    // Written as a negation so that a NaN area is turned away along with an empty view; both count
    // as fully covered.
    if (!(area > 0)) return 0;
    // Sweep across the view in slabs between the rectangles' left and right edges; in each slab
    // the covered height is the union of the y-ranges of the rectangles that span it.
    xs.clear();
    xs.push_back(view.x0);
    xs.push_back(view.x1);
    for (const Box& b : cover) {
        if (b.x1 <= view.x0 || b.x0 >= view.x1 || b.y1 <= view.y0 || b.y0 >= view.y1) continue;
        xs.push_back(std::clamp(b.x0, view.x0, view.x1));
        xs.push_back(std::clamp(b.x1, view.x0, view.x1));
    }
    std::sort(xs.begin(), xs.end());
    // Shared edges would otherwise produce slabs of zero width.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    double covered = 0;
    // Example: a 10 by 10 view from the origin, with boxes x 0..4, y 0..10 and x 2..6, y 0..5. The
    // slabs 0..2, 2..4, 4..6 and 6..10 have covered heights 10, 10, 5 and 0, so 50 of 100 is
    // covered and the result is 0.5.
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        const float a = xs[i], b = xs[i + 1];
        spans.clear();
        // Every visible box edge is a slab border, so a box either spans the slab completely or
        // misses it.
        for (const Box& r : cover)
            if (r.x0 <= a && r.x1 >= b && r.y1 > view.y0 && r.y0 < view.y1)
                spans.push_back({0, std::max(r.y0, view.y0), 0, std::min(r.y1, view.y1)});
        if (spans.empty()) continue;
        std::sort(spans.begin(), spans.end(), [](const Box& p, const Box& q) { return p.y0 < q.y0; });
        double height = 0;
        float from = spans[0].y0, to = spans[0].y1;
        for (const Box& s : spans) {
            // Sorted by lower edge, a span starting above the current run closes it. Spans 0..3,
            // 2..5 and 7..8 add up to 5 + 1 = 6, with the overlap counted once.
            if (s.y0 > to) {
                height += to - from;
                from = s.y0;
                to = s.y1;
            } else {
                to = std::max(to, s.y1);
            }
        }
        height += to - from;
        covered += height * (double(b) - double(a));
    }
    return std::clamp(1.0 - covered / area, 0.0, 1.0);
}

namespace {

// A static body does not end the walk: a moving one higher up still counts.
bool movesWithABody(const engine::Transform& t) {
    for (const engine::Transform* p = &t; p; p = p->parent())
        if (const engine::Rigidbody2D* rb = p->gameObject().getComponent<engine::Rigidbody2D>())
            if (rb->bodyType() != engine::RigidbodyType2D::Static) return true;
    return false;
}

bool holdsAPlatform(const engine::Transform& t) {
    if (t.gameObject().compareTag("platform")) return true;
    for (const engine::Transform* c : t.children())
        if (holdsAPlatform(*c)) return true;
    return false;
}

} // namespace

bool FightMeasures::isScenery(const engine::SpriteRenderer& r,
                              std::unordered_map<const engine::Transform*, bool>* arenaRoots) {
    const engine::Transform& t = r.transform();
    // Tested first, so a moving piece is not scenery even when it is tagged "platform" or drawn
    // behind the fight.
    if (movesWithABody(t)) return false;
    if (r.sortingOrder < 0 || r.gameObject().compareTag("platform")) return true;
    const engine::Transform* root = &t;
    while (root->parent()) root = root->parent();
    // A sprite without a parent counts only by its own sorting order or tag, whatever hangs below
    // it.
    if (root == &t) return false;
    if (!arenaRoots) return holdsAPlatform(*root);
    // The entry is inserted only for a root not met before, so the walk through its subtree runs
    // once per root.
    const auto [at, added] = arenaRoots->try_emplace(root, false);
    if (added) at->second = holdsAPlatform(*root);
    return at->second;
}

// The list holds raw pointers, so this must run before each use of it; afterFrame calls it just
// ahead of its loop.
void FightMeasures::refreshScenery() {
    if (m_sceneryKnown && m_sceneryVersion == engine::GameObject::listsVersion()) return;
    m_scenery.clear();
    std::unordered_map<const engine::Transform*, bool> arenaRoots; // each root asked once
    for (const engine::SpriteRenderer* r : engine::SpriteRenderer::all())
        if (isScenery(*r, &arenaRoots)) m_scenery.push_back(r);
    m_sceneryVersion = engine::GameObject::listsVersion();
    m_sceneryKnown = true;
}

void FightMeasures::afterFrame(const engine::Engine& engine) {
    const double real = engine.clock().now();
    const double realStep = real - m_lastReal;
    // The previous values are updated before any early return. Otherwise the time and blows of a
    // pause would all land in the first fight frame after it.
    m_lastReal = real;
    const SlowMotionScript* slowMotion = SlowMotionScript::Instance.get();
    const double slow = slowMotion ? slowMotion->slowMotionSeconds : 0;
    const double slowStep = slow - m_lastSlow;
    m_lastSlow = slow;
    const int blows = MatchStats::blowsDealt + MatchStats::blowsTaken;
    const bool struck = blows != m_lastBlows;
    m_lastBlows = blows;

    const GUIScreenSpace* hud = GUIScreenSpace::Instance.get();
    if (!hud || hud->endLessMode) return;
    const float clock = hud->timer;
    // A fight frame is one in which the fight clock ran: from GO! to the result.
    const bool fighting = m_clockSeen && clock > m_lastClock;
    m_clockSeen = true;
    m_lastClock = clock;
    if (!fighting) return;

    m_fightClock = clock;
    m_real += realStep;
    // The reading falls to 0 when the slow motion object is gone; such a negative step must not
    // eat into the total.
    m_slow += std::max(0.0, slowStep);
    if (struck) {
        const double quiet = clock - m_lastBlowClock;
        // A long enough gap counts whole, not just the part beyond the threshold. With 3 seconds
        // and blows at 2, 6.5 and 8, the gaps are 2, 4.5 and 1.5, and 4.5 is added.
        if (quiet >= quietSeconds) m_dead += quiet;
        m_lastBlowClock = clock;
    }

    const engine::Camera* cam = engine::Camera::main();
    // The time totals are already updated, so without a camera only the outside measures stay at
    // -1.
    if (!cam || !cam->hasGameObject()) return;
    refreshScenery();
    m_boxes.clear();
    for (const engine::SpriteRenderer* r : m_scenery) {
        // Visibility is asked every frame because the cached list includes hidden sprites.
        if (!r->enabled() || !r->gameObject().activeInHierarchy() || !r->hasSprite() || !(r->color.a > 0))
            continue; // nothing drawn
        const engine::Transform& t = r->transform();
        const Vec2 c = t.position().xy();
        const Vec2 size = r->worldSize();
        const float rad = t.rotation() * engine::kDeg2Rad, cs = std::fabs(std::cos(rad)),
                    sn = std::fabs(std::sin(rad));
        // Half extents of the upright rectangle around the rotated sprite: a 4 by 2 sprite turned
        // by 90 degrees gives hw = 1 and hh = 2. The absolute sizes keep a negative size from
        // turning the box inside out.
        const float hw = 0.5f * (std::fabs(size.x) * cs + std::fabs(size.y) * sn),
                    hh = 0.5f * (std::fabs(size.x) * sn + std::fabs(size.y) * cs);
        m_boxes.push_back({c.x - hw, c.y - hh, c.x + hw, c.y + hh});
    }
    const Vec2 at = cam->transform().position().xy();
    const float hw = cam->halfWidth(), hh = cam->halfHeight();
    const double outside = uncoveredShare({at.x - hw, at.y - hh, at.x + hw, at.y + hh}, m_boxes, m_xs, m_spans);
    ++m_viewFrames;
    m_outsideSum += outside;
    m_outsideMax = std::max(m_outsideMax, outside);
}

void FightMeasures::finish() {
    // A second call would add the same closing stretch again.
    if (m_finished) return;
    m_finished = true;
    const double quiet = m_fightClock - m_lastBlowClock;
    if (m_fightClock > 0 && quiet >= quietSeconds) m_dead += quiet;
}

double FightMeasures::deadTime() const {
    return m_fightClock > 0 ? std::clamp(m_dead / m_fightClock, 0.0, 1.0) : -1;
}

double FightMeasures::slowMotionShare() const {
    return m_real > 0 ? std::clamp(m_slow / m_real, 0.0, 1.0) : -1;
}

double FightMeasures::outsideArenaMean() const {
    // Each measured frame weighs the same, however long it lasted.
    return m_viewFrames ? m_outsideSum / double(m_viewFrames) : -1;
}

double FightMeasures::outsideArenaMax() const {
    // The maximum starts at 0, so the frame count is what tells a fully covered view from no
    // measurement.
    return m_viewFrames ? m_outsideMax : -1;
}
