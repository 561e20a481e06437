// Part of `ragfight check`: the campaign's levels. A scene named like a level ("<mode key>_<n>")
// must be one the menu can open: its mode in the catalogue (scenes/Menu.json,
// SelectModeManager.modeINFO), its number from 1 to the mode's maxLevel, and the level rig's
// missions inside it with numbers a player can meet. In a level, every fighter, weapon and
// spawn point starts inside the arena's walls, every placed enemy has a layer of its own, and a
// wave spawner brings in fighters that fight (the enemy AI, not endless-mode copies).
#include "engine/assets/ContentRules.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/PhysicsSettingsFile.h"
#include "engine/core/ContentDir.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/fighter/HealthScript.h"
#include "game/fighter/SetupScript.h"
#include "game/match/MissionManager.h"
#include "game/match/VikingSpawnEnemy.h"
#include "game/movement/EnemyMovement.h"
#include "game/weapons/StickWeaponScript.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec2;

// How far a starting point must keep from a wall's face, and how close to the arena's edge it
// may come.
constexpr float kMargin = 0.3f;

template <class F> void forEachInTree(const GameObject& go, F&& f) {
    f(go);
    for (const engine::Transform* t : go.transform().children())
        forEachInTree(t->gameObject(), f);
}

/// The catalogue's modes and their level counts, read from the content folder's menu scene.
std::map<std::string, int> readCatalogue() {
    std::map<std::string, int> modes;
    engine::ContentProblems ignored; // the scene check names a menu scene it cannot read
    const nlohmann::json doc = engine::readPlainJsonFile(engine::contentDir() / "scenes" / "Menu.json",
                                                         "scenes/Menu.json", ignored)
                                   .value_or(nlohmann::json(nlohmann::json::value_t::discarded));
    auto walk = [&](auto&& self, const nlohmann::json& v) -> void {
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (it.key() == "SelectModeManager" && it.value().is_object() &&
                    it.value().contains("modeINFO") && it.value()["modeINFO"].is_array()) {
                    for (const auto& e : it.value()["modeINFO"])
                        if (e.is_object() && e.contains("keyMode") && e["keyMode"].is_string())
                            modes[e["keyMode"].get<std::string>()] =
                                e.value("maxLevel", nlohmann::json(0)).is_number_integer()
                                    ? e["maxLevel"].get<int>()
                                    : 0;
                } else {
                    self(self, it.value());
                }
            }
        } else if (v.is_array()) {
            for (const auto& e : v)
                self(self, e);
        }
    };
    if (!doc.is_discarded()) walk(walk, doc);
    return modes;
}

/// The catalogue of the content folder in use, read once per folder.
const std::map<std::string, int>& catalogueModes() {
    static std::string dir;
    static std::map<std::string, int> modes;
    // Keyed by the file's time as well, so that an edited catalogue is read again.
    const std::filesystem::path file = engine::contentDir() / "scenes" / "Menu.json";
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(file, ec);
    const std::string now =
        file.string() + "@" + (ec ? "" : std::to_string(static_cast<long long>(stamp.time_since_epoch().count())));
    if (now != dir) {
        modes = readCatalogue();
        dir = now;
    }
    return modes;
}

struct LevelName {
    std::string mode;
    std::string number; ///< the digits after the last '_'
};

/// "Classic_4" -> {"Classic", "4"}; nothing for a name without a '_' and digits at its end.
std::optional<LevelName> splitLevelName(const std::string& scene) {
    const auto us = scene.rfind('_');
    if (us == std::string::npos || us == 0 || us + 1 == scene.size()) return std::nullopt;
    const std::string digits = scene.substr(us + 1);
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    return LevelName{scene.substr(0, us), digits};
}

std::string sceneNameOf(const std::string& file) {
    const std::string prefix = "scenes/", suffix = ".json";
    if (file.rfind(prefix, 0) != 0 || file.size() <= prefix.size() + suffix.size()) return {};
    return file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
}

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
        const Vec2 local = go->transform().inverseTransformPoint(p);
        const Vec2 scale = go->transform().lossyScale();
        const Vec2 half = box->size() * 0.5f;
        const float gx = std::fabs(scale.x) > 1e-6f ? grow / std::fabs(scale.x) : grow;
        const float gy = std::fabs(scale.y) > 1e-6f ? grow / std::fabs(scale.y) : grow;
        const Vec2 o = box->offset();
        return std::fabs(local.x - o.x) <= half.x + gx && std::fabs(local.y - o.y) <= half.y + gy;
    }
};

class LevelChecker {
public:
    LevelChecker(const engine::Scene& scene, const std::string& file, engine::ContentProblems& out)
        : m_file(file), m_out(out) {
        for (GameObject* root : scene.rootObjects())
            m_roots.push_back(root);
        for (size_t i = 0; i < m_roots.size(); ++i)
            forEachInTree(*m_roots[i], [&](const GameObject& go) {
                m_rootOf[&go] = i;
                if (!go.compareTag("platform")) return;
                for (const engine::BoxCollider2D* b : go.getComponents<engine::BoxCollider2D>())
                    if (!b->isTrigger()) m_walls.push_back({&go, b});
            });
        if (m_walls.empty()) return;
        bool first = true;
        for (const Wall& w : m_walls) {
            const Vec2 o = w.box->offset(), h = w.box->size() * 0.5f;
            for (Vec2 corner : {Vec2{o.x - h.x, o.y - h.y}, Vec2{o.x + h.x, o.y - h.y},
                                Vec2{o.x + h.x, o.y + h.y}, Vec2{o.x - h.x, o.y + h.y}}) {
                const Vec2 p = w.go->transform().transformPoint(corner);
                if (first) {
                    m_min = m_max = p;
                    first = false;
                }
                m_min = {std::min(m_min.x, p.x), std::min(m_min.y, p.y)};
                m_max = {std::max(m_max.x, p.x), std::max(m_max.y, p.y)};
            }
        }
    }

    void problem(const GameObject& go, const std::string& suffix, const std::string& what) {
        auto it = m_rootOf.find(&go);
        const size_t i = it == m_rootOf.end() ? 0 : it->second;
        const engine::ContentPlace at{m_file, "/objects/" + std::to_string(i)};
        m_out.add(m_file, at.of(*m_roots[i], go, suffix), what);
    }

    /// `go` starts inside the walls: within the arena's bounds and in no wall.
    void startsInside(const GameObject& go, const std::string& what) {
        if (m_walls.empty()) return;
        const Vec2 p = go.transform().position().xy();
        const std::string where = " at (" + fixed1(p.x) + ", " + fixed1(p.y) + ")";
        if (p.x < m_min.x + kMargin || p.x > m_max.x - kMargin || p.y < m_min.y + kMargin ||
            p.y > m_max.y - kMargin) {
            problem(go, "/position",
                    what + where + " is outside the arena (expected inside its walls, x " + fixed1(m_min.x) +
                        " to " + fixed1(m_max.x) + ", y " + fixed1(m_min.y) + " to " + fixed1(m_max.y) + ")");
            return;
        }
        for (const Wall& w : m_walls)
            if (w.holds(p, kMargin)) {
                problem(go, "/position",
                        what + where + " is inside the arena piece '" + w.go->name() +
                            "' (expected in the open, " + fixed1(kMargin) + " or more from its faces)");
                return;
            }
    }

    void run() {
        std::map<std::string, const GameObject*> layers;
        for (const GameObject* root : m_roots)
            forEachInTree(*root, [&](const GameObject& go) {
                const bool fighter = go.getComponent<HealthScript>() != nullptr &&
                                     (go.compareTag("Player") || go.compareTag("Enemy"));
                if (fighter) startsInside(go, "fighter '" + go.name() + "'");
                players += fighter && go.compareTag("Player");
                enemies += fighter && go.compareTag("Enemy");
                if (const auto* waves = go.getComponent<VikingSpawnEnemy>()) enemies += waves->maxEnemy > 0;
                if (go.getComponent<StickWeaponScript>() && !go.transform().parent())
                    startsInside(go, "weapon '" + go.name() + "'");
                if (fighter && go.compareTag("Enemy")) enemyLayer(go, layers);
                if (const auto* waves = go.getComponent<VikingSpawnEnemy>()) spawner(go, *waves);
            });
        // A level ends when its player or all its enemies are down: without either it never does.
        if (players == 0)
            m_out.add(m_file, "",
                      "a campaign level has no player (expected a fighter tagged \"Player\", e.g. fighters/player): "
                      "it could never be played or end");
        if (enemies == 0)
            m_out.add(m_file, "",
                      "a campaign level has no enemies (expected a fighter tagged \"Enemy\" or a wave of them): "
                      "it could never be won");
    }

private:
    void enemyLayer(const GameObject& go, std::map<std::string, const GameObject*>& layers) {
        // The check reads the layer names of the content's own physics settings.
        const auto& names = engine::contentPhysicsSettings().layers;
        const int index = go.layer();
        const std::string layer =
            index >= 0 && index < static_cast<int>(names.size()) ? names[index] : std::to_string(index);
        if (const auto* setup = go.getComponent<SetupScript>(); setup && setup->fix_nameOfLayer != layer)
            problem(go, "/components/SetupScript/fix_nameOfLayer",
                    "enemy '" + go.name() + "' is on layer '" + layer + "' but its parts are set up for '" +
                        setup->fix_nameOfLayer + "' (expected the same name in both)");
        auto [it, fresh] = layers.emplace(layer, &go);
        if (!fresh)
            problem(go, "/layer",
                    "enemy '" + go.name() + "' shares layer '" + layer + "' with '" + it->second->name() +
                        "' (expected a layer of its own, Enemy1 to Enemy6: fighters of one layer pass "
                        "through each other)");
    }

    void spawner(const GameObject& go, const VikingSpawnEnemy& waves) {
        const std::string at = "/components/VikingSpawnEnemy";
        if (waves.maxEnemy < 1 || waves.maxEnemy > 50)
            problem(go, at + "/maxEnemy",
                    "a wave brings in " + std::to_string(waves.maxEnemy) + " enemies (expected 1 to 50)");
        bool anyPoint = false;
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

    std::string m_file;
    engine::ContentProblems& m_out;
    int players = 0, enemies = 0; ///< fighters of each side, a wave counting as enemies
    std::vector<GameObject*> m_roots;
    std::map<const GameObject*, size_t> m_rootOf;
    std::vector<Wall> m_walls;
    Vec2 m_min, m_max;
};

void checkMissions(const GameObject& root, const engine::ContentPlace& at, engine::ContentProblems& out,
                   bool& found) {
    forEachInTree(root, [&](const GameObject& go) {
        const MissionManager* m = go.getComponent<MissionManager>();
        if (!m) return;
        found = true;
        const std::string place = at.of(root, go, "/components/MissionManager");
        if (m->missC == MISSION::HEALTH_LEFT) {
            if (!(m->rate_health_left >= 1 && m->rate_health_left <= 95))
                out.add(at.file, place + "/rate_health_left",
                        "the health mission asks for " + fixed1(m->rate_health_left) +
                            " per cent left (expected 1 to 95)");
        } else if (m->missC == MISSION::COMPLETE_IN) {
            if (!(m->completeInSeconds >= 10 && m->completeInSeconds <= 600))
                out.add(at.file, place + "/completeInSeconds",
                        "the time mission gives " + fixed1(m->completeInSeconds) +
                            " seconds (expected 10 to 600)");
        } else {
            out.add(at.file, place + "/missC",
                    "a level's third mission is HEALTH_LEFT or COMPLETE_IN (the first two are fixed)");
        }
    });
}

void checkCampaignLevel(const GameObject& root, const engine::ContentPlace& at,
                        engine::ContentProblems& out) {
    const std::string scene = sceneNameOf(at.file);
    if (scene.empty()) return; // a template: levels are scenes
    const std::map<std::string, int>& modes = catalogueModes();
    const std::optional<LevelName> name = splitLevelName(scene);
    bool modePrefix = false;
    for (const auto& [key, levels] : modes)
        modePrefix = modePrefix || scene.rfind(key + "_", 0) == 0;
    if (!name && !modePrefix) return; // not a campaign level (the Arena, the menu, ...)

    bool missions = false;
    checkMissions(root, at, out, missions);
    if (at.pointer != "/objects/0") return; // what follows is said once per scene
    if (!name) {
        out.add(at.file, "", "a campaign level is named <mode key>_<level> (expected e.g. Classic_4)");
        return;
    }
    auto mode = modes.find(name->mode);
    if (mode == modes.end()) {
        out.add(at.file, "",
                "level of mode '" + name->mode +
                    "', which is not in the catalogue (expected a keyMode in scenes/Menu.json "
                    "SelectModeManager.modeINFO)");
    } else if (name->number[0] == '0' || name->number.size() > 4) {
        out.add(at.file, "",
                "level number '" + name->number + "' (expected 1 to 9999 without leading zeros)");
    } else if (std::stoi(name->number) > mode->second) {
        out.add(at.file, "",
                "level " + name->number + " of mode '" + name->mode + "' is past its maxLevel " +
                    std::to_string(mode->second) + " in the catalogue: the menu never opens it");
    }
    const engine::Scene* s = root.scene();
    if (!s) return;
    bool anyMissions = false;
    for (const GameObject* r : s->rootObjects())
        forEachInTree(*r, [&](const GameObject& go) {
            anyMissions = anyMissions || go.getComponent<MissionManager>();
        });
    if (!anyMissions)
        out.add(at.file, "", "a campaign level has no missions (expected the match rig, match/level_rig)");
    LevelChecker(*s, at.file, out).run();
}

} // namespace

ENGINE_REGISTER_CONTENT_RULE(checkCampaignLevel)
