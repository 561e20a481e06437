// The rules a playable level meets (LevelRules.h), on the level's root objects as built from its
// document.
#include "game/match/LevelRules.h"

#include "engine/assets/ContentRules.h"
#include "engine/assets/PhysicsSettingsFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/fighter/HealthScript.h"
#include "game/fighter/SetupScript.h"
#include "game/match/MissionManager.h"
#include "game/match/VikingSpawnEnemy.h"
#include "game/movement/EnemyMovement.h"
#include "game/weapons/StickWeaponScript.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec2;

// How far a starting point must keep from a wall's face, and how close to the arena's edge it
// may come.
constexpr float kMargin = 0.3f;

// Visits the object before its children, depth first. The callable is passed down as the same
// object, so state that it captures by reference adds up over the whole tree.
template <class F> void forEachInTree(const GameObject& go, F&& f) {
    f(go);
    for (const engine::Transform* t : go.transform().children())
        forEachInTree(t->gameObject(), f);
}

// One decimal is enough for messages: 9.66 reads as "9.7". snprintf cuts the text at 31
// characters, which only enormous values reach.
std::string fixed1(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

struct Wall {
    const GameObject* go;
    const engine::BoxCollider2D* box;
    /// True when `p` lies inside the box grown by `grow` on every side.
    bool holds(Vec2 p, float grow) const {
        // The point is taken into the box's own space, so a rotated wall needs no special case:
        // the test below is a plain comparison on two axes.
        const Vec2 local = go->transform().inverseTransformPoint(p);
        const Vec2 scale = go->transform().lossyScale();
        const Vec2 half = box->size() * 0.5f;
        // The margin is a world distance, so it is divided by the scale to become a local one.
        // With grow 0.3 and scale 2 it is 0.15; a box of size 4 then reaches 2.15 local, or 4.3 in
        // the world, which is its half width of 4 plus 0.3. A scale near zero would make the
        // division blow up, so there the margin is used as it is.
        const float gx = std::fabs(scale.x) > 1e-6f ? grow / std::fabs(scale.x) : grow;
        const float gy = std::fabs(scale.y) > 1e-6f ? grow / std::fabs(scale.y) : grow;
        const Vec2 o = box->offset();
        return std::fabs(local.x - o.x) <= half.x + gx && std::fabs(local.y - o.y) <= half.y + gy;
    }
};

// Judges the placement in two passes: the constructor collects the walls and the arena's bounds
// from all roots, then run checks the objects against them. The passes cannot be merged, since a
// fighter in the first root may stand in a wall of the last one.
class LevelChecker {
public:
    // Problems are appended to the caller's list, which must outlive the checker. The objects must
    // stay in place too, because the maps and walls hold plain pointers to them.
    LevelChecker(const std::vector<GameObject*>& roots, std::vector<LevelProblem>& out)
        : m_out(out), m_roots(roots) {
        for (size_t i = 0; i < m_roots.size(); ++i)
            forEachInTree(*m_roots[i], [&](const GameObject& go) {
                // Recorded before the tag test, so that every object in the trees can be traced to
                // its root and not only the walls.
                m_rootOf[&go] = i;
                if (!go.compareTag("platform")) return;
                // One object may carry several boxes, and each solid one becomes a wall of its
                // own. Triggers do not block, so they neither count as walls nor widen the bounds.
                for (const engine::BoxCollider2D* b : go.getComponents<engine::BoxCollider2D>())
                    if (!b->isTrigger()) m_walls.push_back({&go, b});
            });
        if (m_walls.empty()) return;
        bool first = true;
        for (const Wall& w : m_walls) {
            const Vec2 o = w.box->offset(), h = w.box->size() * 0.5f;
            // Corners are transformed one by one, so a rotated box counts with its real extent: a
            // 2 by 2 box turned by 45 degrees reaches about 1.41 from its centre, not 1.
            for (Vec2 corner : {Vec2{o.x - h.x, o.y - h.y}, Vec2{o.x + h.x, o.y - h.y},
                                Vec2{o.x + h.x, o.y + h.y}, Vec2{o.x - h.x, o.y + h.y}}) {
                const Vec2 p = w.go->transform().transformPoint(corner);
                // The first corner sets both ends. Starting from a fixed value such as (0, 0)
                // would stretch the bounds of an arena that lies away from the origin.
                if (first) {
                    m_min = m_max = p;
                    first = false;
                }
                m_min = {std::min(m_min.x, p.x), std::min(m_min.y, p.y)};
                m_max = {std::max(m_max.x, p.x), std::max(m_max.y, p.y)};
            }
        }
    }

    // Files a problem under the root that holds `go`, with the path from that root down to it and
    // `suffix` for the field. An object in none of the trees, such as a referenced spawn point,
    // falls back to root 0. That root exists, since problems are filed only while a root is being
    // walked.
    void problem(const GameObject& go, const std::string& suffix, const std::string& what) {
        auto it = m_rootOf.find(&go);
        const size_t i = it == m_rootOf.end() ? 0 : it->second;
        const engine::ContentPlace at{"", ""};
        m_out.push_back({static_cast<int>(i), at.of(*m_roots[i], go, suffix), what});
    }

    /// `go` starts inside the walls: within the arena's bounds and in no wall.
    void startsInside(const GameObject& go, const std::string& what) {
        // Without walls there are no bounds to compare with, so the position is not judged at all.
        if (m_walls.empty()) return;
        const Vec2 p = go.transform().position().xy();
        const std::string where = " at (" + fixed1(p.x) + ", " + fixed1(p.y) + ")";
        // The bounds are those of the walls' outer corners, pulled in by the margin: walls
        // reaching from x -10 to 10 accept -9.7 to 9.7. A point within the thickness of a border
        // wall can pass here and is caught by the loop below.
        if (p.x < m_min.x + kMargin || p.x > m_max.x - kMargin || p.y < m_min.y + kMargin ||
            p.y > m_max.y - kMargin) {
            problem(go, "/position",
                    what + where + " is outside the arena (expected inside its walls, x " + fixed1(m_min.x) +
                        " to " + fixed1(m_max.x) + ", y " + fixed1(m_min.y) + " to " + fixed1(m_max.y) + ")");
            // One misplaced object gives one problem; the walls are not tried once it is outside.
            return;
        }
        for (const Wall& w : m_walls)
            if (w.holds(p, kMargin)) {
                problem(go, "/position",
                        what + where + " is inside the arena piece '" + w.go->name() +
                            "' (expected in the open, " + fixed1(kMargin) + " or more from its faces)");
                // Stops at the first wall, so overlapping arena pieces do not report the same
                // object twice.
                return;
            }
    }

    // Walks every tree once, judging each object and counting both sides, and only then reports
    // what the level as a whole lacks. Those two problems carry object -1 because no single root
    // is to blame.
    void run() {
        // Lives across all roots, so that two enemies under different roots are still found to
        // share a layer.
        std::map<std::string, const GameObject*> layers;
        for (const GameObject* root : m_roots)
            forEachInTree(*root, [&](const GameObject& go) {
                // The tag alone does not make a fighter: without a HealthScript an object is
                // neither counted nor checked for its position or layer.
                const bool fighter = go.getComponent<HealthScript>() != nullptr &&
                                     (go.compareTag("Player") || go.compareTag("Enemy"));
                if (fighter) startsInside(go, "fighter '" + go.name() + "'");
                players += fighter && go.compareTag("Player");
                enemies += fighter && go.compareTag("Enemy");
                // A spawner adds one however large its wave is: a maxEnemy of 20 still adds 1,
                // since the total is only compared with zero. A spawner with maxEnemy 0 adds
                // nothing.
                if (const auto* waves = go.getComponent<VikingSpawnEnemy>()) enemies += waves->maxEnemy > 0;
                // Only a weapon without a parent is checked by its own position; one that hangs
                // under another object is passed over.
                if (go.getComponent<StickWeaponScript>() && !go.transform().parent())
                    startsInside(go, "weapon '" + go.name() + "'");
                if (fighter && go.compareTag("Enemy")) enemyLayer(go, layers);
                if (const auto* waves = go.getComponent<VikingSpawnEnemy>()) spawner(go, *waves);
            });
        // A level ends when its player or all its enemies are down: without either it never does.
        if (players == 0)
            m_out.push_back({-1, "",
                      "a level has no player (expected a fighter tagged \"Player\", e.g. fighters/player): "
                      "it could never be played or end"});
        if (enemies == 0)
            m_out.push_back({-1, "",
                      "a level has no enemies (expected a fighter tagged \"Enemy\" or a wave of them): "
                      "it could never be won"});
    }

private:
    // Checks two separate things, so one enemy can give two problems: its layer must match the
    // name its SetupScript holds, and no enemy visited earlier may have it.
    void enemyLayer(const GameObject& go, std::map<std::string, const GameObject*>& layers) {
        // The check reads the layer names of the content's own physics settings.
        const auto& names = engine::contentPhysicsSettings().layers;
        const int index = go.layer();
        // An index without a name becomes its number as text, so layer 40 in a list of 32 names is
        // compared and reported as "40" instead of reading past the end.
        const std::string layer =
            index >= 0 && index < static_cast<int>(names.size()) ? names[index] : std::to_string(index);
        if (const auto* setup = go.getComponent<SetupScript>(); setup && setup->fix_nameOfLayer != layer)
            problem(go, "/components/SetupScript/fix_nameOfLayer",
                    "enemy '" + go.name() + "' is on layer '" + layer + "' but its parts are set up for '" +
                        setup->fix_nameOfLayer + "' (expected the same name in both)");
        // emplace keeps the entry already there, so `it` points at the first enemy seen on the
        // layer. Three enemies on Enemy1 give two problems, both naming the first.
        auto [it, fresh] = layers.emplace(layer, &go);
        if (!fresh)
            problem(go, "/layer",
                    "enemy '" + go.name() + "' shares layer '" + layer + "' with '" + it->second->name() +
                        "' (expected a layer of its own, Enemy1 to Enemy6: fighters of one layer pass "
                        "through each other)");
    }

    // Checks the size of the wave, its spawn points and its templates independently, so a spawner
    // can be reported for each of them in one pass.
    void spawner(const GameObject& go, const VikingSpawnEnemy& waves) {
        const std::string at = "/components/VikingSpawnEnemy";
        if (waves.maxEnemy < 1 || waves.maxEnemy > 50)
            problem(go, at + "/maxEnemy",
                    "a wave brings in " + std::to_string(waves.maxEnemy) + " enemies (expected 1 to 50)");
        bool anyPoint = false;
        // Empty references in the list are skipped. They are a problem only when no usable point
        // remains, so a list of one object and two empty slots passes.
        for (size_t i = 0; i < waves.posSpawn.size(); ++i)
            if (const engine::Transform* t = waves.posSpawn[i].get()) {
                anyPoint = true;
                startsInside(t->gameObject(), "spawn point '" + t->gameObject().name() + "'");
            }
        if (!anyPoint)
            problem(go, at + "/posSpawn", "a wave has no spawn point (expected one or more objects)");
        if (waves.enemies.empty())
            problem(go, at + "/enemies", "a wave has no enemy templates (expected fighter prefab paths)");
        for (size_t i = 0; i < waves.enemies.size(); ++i) {
            const engine::Prefab& p = waves.enemies[i];
            const GameObject* t = p.get();
            if (!t) continue; // the engine's check names a template that does not load
            const std::string place = at + "/enemies/" + std::to_string(i);
            const auto* health = t->getComponent<HealthScript>();
            // The first rule a template fails is the only one reported for it. The order matters:
            // the last branch reads health->endlessMode, which is valid only because this one has
            // caught a missing HealthScript.
            if (!health || !t->compareTag("Enemy"))
                problem(go, place,
                        "wave template '" + p.path() +
                            "' is not an enemy fighter (expected the tag "
                            "\"Enemy\" and a HealthScript)");
            else if (!t->getComponent<EnemyMovement>())
                problem(go, place,
                        "wave template '" + p.path() +
                            "' has no EnemyMovement: it would stand where it "
                            "comes in (expected a fighter with the enemy AI, e.g. fighters/wave_basic)");
            else if (health->endlessMode)
                problem(go, place,
                        "wave template '" + p.path() +
                            "' is an endless-mode copy (expected "
                            "HealthScript.endlessMode false in a level)");
        }
    }

    std::vector<LevelProblem>& m_out;
    int players = 0, enemies = 0; ///< fighters of each side, a wave counting as enemies
    std::vector<GameObject*> m_roots;
    // Index in m_roots of the root whose tree holds the object; it becomes LevelProblem::object.
    std::map<const GameObject*, size_t> m_rootOf;
    std::vector<Wall> m_walls;
    // World bounds of all the walls' corners; meaningful only while m_walls is not empty.
    Vec2 m_min, m_max;
};

} // namespace

namespace levelrules {

// Sets `found` but never clears it, so a caller can pass the same flag for root after root; it has
// to start as false. Every MissionManager in the tree is checked, not just the first.
void checkMissions(const GameObject& root, int index, std::vector<LevelProblem>& out, bool& found) {
    const engine::ContentPlace at{"", ""};
    forEachInTree(root, [&](const GameObject& go) {
        const MissionManager* m = go.getComponent<MissionManager>();
        if (!m) return;
        found = true;
        const std::string place = at.of(root, go, "/components/MissionManager");
        if (m->missC == MISSION::HEALTH_LEFT) {
            // Written as a negated range so that a NaN is reported too: every comparison with NaN
            // is false, so testing for below 1 or above 95 would let it through. The time check
            // below has the same form.
            if (!(m->rate_health_left >= 1 && m->rate_health_left <= 95))
                out.push_back({index, place + "/rate_health_left",
                        "the health mission asks for " + fixed1(m->rate_health_left) +
                            " per cent left (expected 1 to 95)"});
        } else if (m->missC == MISSION::COMPLETE_IN) {
            if (!(m->completeInSeconds >= 10 && m->completeInSeconds <= 600))
                out.push_back({index, place + "/completeInSeconds",
                        "the time mission gives " + fixed1(m->completeInSeconds) +
                            " seconds (expected 10 to 600)"});
        } else {
            // Any other mission kind lands here and is reported at the choice itself, since its
            // numbers have no range to be held to.
            out.push_back({index, place + "/missC",
                    "a level's third mission is HEALTH_LEFT or COMPLETE_IN (the first two are fixed)"});
        }
    });
}

void checkPlacement(const std::vector<GameObject*>& roots, std::vector<LevelProblem>& out) {
    LevelChecker(roots, out).run();
}

std::vector<LevelProblem> checkLevel(const std::vector<GameObject*>& roots) {
    std::vector<LevelProblem> out;
    bool missions = false;
    // Missions are looked for in all roots before their absence is judged, because one root
    // holding them is enough for the level. The list therefore starts with mission problems and
    // ends with those of the placement.
    for (size_t i = 0; i < roots.size(); ++i)
        checkMissions(*roots[i], static_cast<int>(i), out, missions);
    if (!missions)
        out.push_back({-1, "", "a level has no missions (expected the match rig, match/level_rig)"});
    checkPlacement(roots, out);
    return out;
}

} // namespace levelrules
