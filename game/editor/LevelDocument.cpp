// A player's level, written as and read from a campaign-format scene document.
#include "game/editor/LevelDocument.h"

#include <cmath>
#include <map>
#include <set>

using nlohmann::json;

namespace {

// The objects every level starts with: the match rig (missions, camera, HUD, panels), the
// roster, the bullet pool, hit effects and sound, as in the campaign's levels.
const char* const kRigPrefabs[] = {"weapons/bullet_pool", "match/hit_effects", "audio/sound_manager",
                                   "audio/fight_music"};
// The layers run from Enemy1 to Enemy6; freeEnemyLayer() builds the names from this count.
constexpr int kEnemyLayers = 6;

// The rounding is done in double so that the file shows 1.1; a float 1.1 widened as it is would be
// written with a long tail of digits.
json vec(engine::Vec2 v) {
    // Whole hundredths keep the written file short and stable between saves.
    auto r = [](float x) { return std::round(static_cast<double>(x) * 100.0) / 100.0; };
    return json::array({r(v.x), r(v.y)});
}

// The first of a kind keeps the bare name: 0 gives "Player", 1 gives "Player (1)".
std::string numbered(const std::string& base, int n) {
    return n == 0 ? base : base + " (" + std::to_string(n) + ")";
}

// Leaves `out` untouched on failure. Elements past the second are ignored, and a coordinate of
// exactly 10000 still passes.
bool readVec(const json& v, engine::Vec2& out) {
    if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) return false;
    const double x = v[0].get<double>(), y = v[1].get<double>();
    // Farther out than any arena reaches is as broken as NaN: nothing could ever stand there.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e4 || std::fabs(y) > 1e4) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// A missing key counts as success and leaves `out` alone, so the caller's default stands; only a
// value that is present but not a finite number fails.
template <class T> bool readNumber(const json& set, const char* key, T& out) {
    auto it = set.find(key);
    if (it == set.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>())) return false;
    out = static_cast<T>(it->get<double>());
    return true;
}

} // namespace

// Picks the lowest layer no enemy holds: with Enemy1 and Enemy3 taken it gives Enemy2. Once all
// six are taken, further enemies share Enemy1.
std::string LevelDocument::freeEnemyLayer() const {
    std::set<std::string> used;
    for (const LevelPiece& p : pieces)
        if (p.role == "enemy") used.insert(p.layer);
    for (int i = 1; i <= kEnemyLayers; ++i)
        if (!used.count("Enemy" + std::to_string(i))) return "Enemy" + std::to_string(i);
    return "Enemy1";
}

// The layer is chosen against the pieces already in the document, so a new enemy must be added
// before the next one is made, or both get the same layer. readLevel() also starts from this and
// then lays the file's values over it.
LevelPiece LevelDocument::makePiece(const PaletteEntry& e, engine::Vec2 at) const {
    LevelPiece p;
    p.prefab = e.prefab;
    p.role = e.role;
    p.position = at;
    p.size = e.size;
    p.health = e.health;
    p.speed = e.speed;
    p.travel = e.travel;
    p.holdAt = e.holdAt;
    p.holdRotation = e.holdRotation;
    p.waveTemplates = e.waveTemplates;
    p.waveCount = e.waveCount;
    if (p.role == "enemy") p.layer = freeEnemyLayer();
    return p;
}

// Writes the fixed rig objects first, then each piece as one or more objects in piece order. The
// two index tables grow in step with the array: pieceOfObject gets one entry per object, objectOf
// one per piece, naming its main object. A push to `objects` without its pieceOfObject entry would
// shift the blame for every later problem to the wrong piece.
WrittenLevel writeLevel(const LevelDocument& doc) {
    WrittenLevel out;
    json objects = json::array();
    json rigSet = json::object();
    if (doc.missions.healthMission) {
        // Only the chosen mission's number is written; when the file is read back, the other one
        // keeps the document's default.
        rigSet["Missions:MissionManager.missC"] = "HEALTH_LEFT";
        rigSet["Missions:MissionManager.rate_health_left"] = std::round(doc.missions.healthLeft);
    } else {
        rigSet["Missions:MissionManager.missC"] = "COMPLETE_IN";
        rigSet["Missions:MissionManager.completeInSeconds"] = std::round(doc.missions.seconds);
    }
    objects.push_back({{"prefab", "match/level_rig"}, {"set", rigSet}});
    // The roster object is written ahead of the pieces, so spawners have to be looked for
    // beforehand.
    bool waves = false;
    for (const LevelPiece& p : doc.pieces)
        waves = waves || p.role == "spawner";
    objects.push_back({{"name", "EnemiesManager"},
                       {"components", {{"EnemiesManager", waves ? json{{"SpawnSmooth", true}} : json::object()}}}});
    for (const char* rig : kRigPrefabs) {
        json o = {{"prefab", rig}};
        if (std::string(rig) == "weapons/bullet_pool") o["name"] = "BulletPool";
        objects.push_back(o);
    }
    // Six objects stand here (the level rig, the roster and four rig prefabs), none of them a
    // piece, so the first piece's main object gets index 6.
    out.pieceOfObject.assign(objects.size(), -1);

    int enemies = 0, players = 0, spawners = 0;
    std::map<std::string, int> others; // by prefab: how many of it so far, for distinct names
    for (size_t i = 0; i < doc.pieces.size(); ++i) {
        const LevelPiece& p = doc.pieces[i];
        json o = {{"prefab", p.prefab}};
        std::string name;
        json set = json::object();
        if (p.role == "player") {
            name = numbered("Player", players++);
            set["HealthScript.health"] = p.health;
            // readLevel() strips exactly this value from a fighter's components, so the two must
            // stay alike, here and for the enemy below.
            o["components"] = {{"PlayerMovement", {{"movement", "@"}}}};
        } else if (p.role == "enemy") {
            name = numbered("Enemy", enemies++);
            o["layer"] = p.layer;
            set["SetupScript.fix_nameOfLayer"] = p.layer;
            set["HealthScript.health"] = p.health;
            o["components"] = {{"EnemyMovement", {{"movement", "@"}}}};
        } else if (p.role == "spawner") {
            name = numbered("Waves", spawners++);
            // These references must match the names of the point objects pushed further down:
            // "Waves Point", then "Waves Point 2" for the first extra point, hence k + 2.
            json points = json::array({"@/" + name + " Point"});
            for (size_t k = 0; k < p.morePoints.size(); ++k)
                points.push_back("@/" + name + " Point " + std::to_string(k + 2));
            // Replaces the whole object, prefab included: a spawner is written as a bare
            // component, and readLevel() knows it by that.
            o = {{"components",
                  {{"VikingSpawnEnemy", {{"enemies", p.waveTemplates}, {"maxEnemy", p.waveCount}, {"posSpawn", points}}}}}};
        } else {
            // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole prefab name
            // is kept; "props/crate" gives "crate", then "crate (1)".
            const std::string stem = p.prefab.substr(p.prefab.rfind('/') + 1);
            name = numbered(stem, others[p.prefab]++);
        }
        if (p.role == "saw") set["HazardSpin.degreesPerSecond"] = p.speed;
        if (p.role == "slidingSaw") {
            set["HazardPatrol.speed"] = p.speed;
            // Travel is one number along x; readLevel() takes only the x back.
            set["HazardPatrol.travel"] = vec({p.travel, 0});
        }
        o["name"] = name;
        if (p.role != "spawner") {
            // Only an arena standing at the origin goes without a position; other pieces write
            // theirs even when it is zero.
            if (p.role != "arena" || p.position.x != 0 || p.position.y != 0) o["position"] = vec(p.position);
            if (p.rotation != 0) o["rotation"] = std::round(p.rotation);
        }
        if (p.hasSize() && p.size != 1) {
            const double s = std::round(p.size * 100.0) / 100.0;
            // A ledge stretches in x only, spikes in y only, the rest in both: size 1.5 gives
            // [1.5, 1], [1, 1.5] or [1.5, 1.5]. readLevel() reads the axis that carries the size.
            o["scale"] = p.role == "ledge" ? json{s, 1} : p.role == "spikes" ? json{1, s} : json{s, s};
        }
        // Keys set from the piece's own fields win over the kept extras, so an edited health is
        // not overwritten by an old value.
        for (auto it = p.extraSet.begin(); it != p.extraSet.end(); ++it)
            if (!set.contains(it.key())) set[it.key()] = it.value();
        if (p.components.is_object() && !p.components.empty()) {
            // Indexing creates a null entry when the piece has no components yet, which the next
            // line turns into an object. Kept components replace a written one of the same name as
            // a whole; their fields are not merged.
            json& c = o["components"];
            if (!c.is_object()) c = json::object();
            for (auto it = p.components.begin(); it != p.components.end(); ++it)
                c[it.key()] = it.value();
        }
        if (!set.empty()) o["set"] = set;
        // Must be taken before the push, while the array's size is still the index this object
        // will get.
        out.objectOf.push_back(static_cast<int>(objects.size()));
        out.pieceOfObject.push_back(static_cast<int>(i));
        objects.push_back(o);
        if (p.role == "spawner") {
            // The points belong to the spawner's piece too, so a problem with any of them is told
            // of the spawner. Extra points are stored as offsets from its position and written as
            // absolute places.
            objects.push_back({{"name", name + " Point"}, {"position", vec(p.position)}});
            out.pieceOfObject.push_back(static_cast<int>(i));
            for (size_t k = 0; k < p.morePoints.size(); ++k) {
                objects.push_back({{"name", name + " Point " + std::to_string(k + 2)},
                                   {"position", vec(p.position + p.morePoints[k])}});
                out.pieceOfObject.push_back(static_cast<int>(i));
            }
        }
        // The name is the only link from weapon to fighter: readLevel() cuts " Weapon" off it to
        // find the owner.
        if (p.isFighter() && !p.weapon.empty()) {
            // A weapon laid in the fighter's hand is taken at the first touch, as the fight begins.
            json w = {{"prefab", p.weapon}, {"name", name + " Weapon"}, {"position", vec(p.position + p.holdAt)}};
            if (p.holdRotation != 0) w["rotation"] = std::round(p.holdRotation);
            objects.push_back(w);
            out.pieceOfObject.push_back(static_cast<int>(i));
        }
    }
    out.scene = {{"objects", objects}};
    return out;
}

// Reads in two steps. The loop over the objects builds the pieces and sets weapons and spawn
// points aside by name, since either may stand before or after the object it belongs to; the joins
// follow once all names are known. The first problem ends the reading, with `error` holding a
// pointer to the object and what was expected.
std::optional<LevelDocument> readLevel(const json& scene, const std::vector<PaletteEntry>& palette,
                                       std::string& error) {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        error = "/: expected a level document {\"objects\": [...]}";
        return std::nullopt;
    }
    const json& objects = scene["objects"];
    LevelDocument doc;
    std::map<std::string, size_t> fighterByName;
    std::map<std::string, engine::Vec2> points; // spawn points by name
    struct Held {
        std::string owner, prefab;
        engine::Vec2 at;
        float rotation = 0;
    };
    std::vector<Held> held;
    std::vector<std::pair<size_t, std::vector<std::string>>> spawnerPoints; // piece, its points' names
    auto fail = [&](size_t i, const std::string& what) {
        error = "/objects/" + std::to_string(i) + what;
        return std::nullopt;
    };
    for (size_t i = 0; i < objects.size(); ++i) {
        const json& o = objects[i];
        if (!o.is_object()) return fail(i, ": expected an object");
        // The type is looked at first because value() with a string default throws when the entry
        // holds something else; a name that is not a string reads as empty.
        const std::string name = o.value("name", json("")).is_string() ? o.value("name", std::string()) : "";
        const json set = o.contains("set") && o["set"].is_object() ? o["set"] : json::object();
        if (!o.contains("prefab")) {
            const json comps = o.contains("components") && o["components"].is_object() ? o["components"] : json::object();
            if (comps.contains("VikingSpawnEnemy")) {
                const json& w = comps["VikingSpawnEnemy"];
                LevelPiece p;
                p.role = "spawner";
                if (!w.is_object()) return fail(i, "/components/VikingSpawnEnemy: expected an object");
                if (w.contains("enemies") && w["enemies"].is_array())
                    for (const json& t : w["enemies"])
                        if (t.is_string()) p.waveTemplates.push_back(t.get<std::string>());
                if (w.contains("maxEnemy") && w["maxEnemy"].is_number_integer())
                    p.waveCount = w["maxEnemy"].get<int>();
                // The file holds no prefab for a spawner, so the palette's first spawner entry
                // supplies it.
                for (const PaletteEntry& e : palette)
                    if (e.role == "spawner") {
                        p.prefab = e.prefab;
                        break;
                    }
                std::vector<std::string> names;
                if (w.contains("posSpawn") && w["posSpawn"].is_array())
                    for (const json& ref : w["posSpawn"])
                        if (ref.is_string()) {
                            const std::string point = ref.get<std::string>();
                            // Drops the two characters of "@/", so "@/Waves Point" is looked up as
                            // "Waves Point"; a bare name is taken as it is.
                            names.push_back(point.rfind("@/", 0) == 0 ? point.substr(2) : point);
                        }
                // The size before the push is the index the spawner is about to get.
                spawnerPoints.push_back({doc.pieces.size(), names});
                doc.pieces.push_back(p);
            } else if (o.contains("position")) {
                engine::Vec2 at;
                if (!readVec(o["position"], at)) return fail(i, "/position: expected two finite numbers");
                // Any positioned object without a prefab is kept as a possible point; one that no
                // spawner names has no effect. Of two with the same name, the later one counts.
                points[name] = at;
            }
            continue; // the roster (EnemiesManager) and the like
        }
        if (!o["prefab"].is_string()) return fail(i, "/prefab: expected a prefab path");
        const std::string prefab = o["prefab"].get<std::string>();
        if (prefab == "match/level_rig") {
            const std::string kind = set.value("Missions:MissionManager.missC", json("HEALTH_LEFT")).is_string()
                                         ? set.value("Missions:MissionManager.missC", std::string("HEALTH_LEFT"))
                                         : "";
            // Anything but COMPLETE_IN counts as the health mission, including a missing or
            // non-string kind.
            doc.missions.healthMission = kind != "COMPLETE_IN";
            if (!readNumber(set, "Missions:MissionManager.rate_health_left", doc.missions.healthLeft) ||
                !readNumber(set, "Missions:MissionManager.completeInSeconds", doc.missions.seconds))
                return fail(i, "/set: expected finite numbers for the mission");
            continue;
        }
        bool rig = false;
        for (const char* r : kRigPrefabs)
            rig = rig || prefab == r;
        // The rig objects are dropped here because writeLevel() puts them in afresh each time.
        if (rig) continue;
        engine::Vec2 at;
        if (o.contains("position") && !readVec(o["position"], at))
            return fail(i, "/position: expected two finite numbers");
        // " Weapon" is 7 characters, and the name must be longer so that an owner is left: "Enemy
        // (1) Weapon" belongs to "Enemy (1)". The prefab is tested as well, so a piece that merely
        // has such a name is not taken for a weapon.
        if (name.size() > 7 && name.compare(name.size() - 7, 7, " Weapon") == 0 &&
            prefab.rfind("weapons/", 0) == 0) {
            const float turn = o.contains("rotation") && o["rotation"].is_number() && std::isfinite(o["rotation"].get<double>())
                                   ? o["rotation"].get<float>()
                                   : 0.f;
            held.push_back({name.substr(0, name.size() - 7), prefab, at, turn});
            continue;
        }
        const PaletteEntry* entry = nullptr;
        // Spawner entries are passed over, since spawners are read from their component above.
        for (const PaletteEntry& e : palette)
            if (e.prefab == prefab && e.role != "spawner") {
                entry = &e;
                break;
            }
        if (!entry)
            return fail(i, "/prefab: '" + prefab + "' is not a piece the editor places (expected one of its palette)");
        // Starts from the palette's values, so whatever the file leaves out keeps them.
        LevelPiece p = doc.makePiece(*entry, at);
        if (o.contains("rotation")) {
            if (!o["rotation"].is_number() || !std::isfinite(o["rotation"].get<double>()))
                return fail(i, "/rotation: expected a finite number");
            p.rotation = o["rotation"].get<float>();
        }
        if (o.contains("scale")) {
            engine::Vec2 s;
            if (!readVec(o["scale"], s)) return fail(i, "/scale: expected two finite numbers");
            p.size = p.role == "spikes" ? s.y : s.x;
        }
        if (o.contains("layer") && o["layer"].is_string()) p.layer = o["layer"].get<std::string>();
        // Both speed keys fill the same field, as writeLevel() sets one or the other by role.
        if (!readNumber(set, "HealthScript.health", p.health) ||
            !readNumber(set, "HazardSpin.degreesPerSecond", p.speed) ||
            !readNumber(set, "HazardPatrol.speed", p.speed))
            return fail(i, "/set: expected finite numbers");
        if (set.contains("HazardPatrol.travel")) {
            engine::Vec2 t;
            if (!readVec(set["HazardPatrol.travel"], t)) return fail(i, "/set/HazardPatrol.travel: expected two finite numbers");
            p.travel = t.x;
        }
        // The rest of what the file sets on the piece is kept as it is.
        static const char* const kOwnKeys[] = {"HealthScript.health", "SetupScript.fix_nameOfLayer",
                                               "HazardSpin.degreesPerSecond", "HazardPatrol.speed",
                                               "HazardPatrol.travel"};
        for (auto it = set.begin(); it != set.end(); ++it) {
            bool own = false;
            for (const char* k : kOwnKeys)
                own = own || it.key() == k;
            // What lands in extraSet is written back by writeLevel(), so settings the editor has
            // no field for survive a load and save.
            if (!own) p.extraSet[it.key()] = it.value();
        }
        if (o.contains("components") && o["components"].is_object()) {
            p.components = o["components"];
            // What the editor writes for every fighter anyway is not the file's own.
            const json steering = {{"movement", "@"}};
            // Only an exact match is dropped; a steering component with any further field is the
            // file's own and stays whole.
            for (const char* own : {"PlayerMovement", "EnemyMovement"})
                if (p.components.contains(own) && p.components[own] == steering) p.components.erase(own);
        }
        if (p.isFighter()) fighterByName[name] = doc.pieces.size();
        doc.pieces.push_back(p);
    }
    for (const Held& h : held) {
        auto it = fighterByName.find(h.owner);
        if (it == fighterByName.end()) continue; // a weapon whose fighter is gone lies nowhere
        // Indices into doc.pieces hold because pieces are only ever appended. If two weapons name
        // the same fighter, the later one replaces the earlier.
        LevelPiece& f = doc.pieces[it->second];
        f.weapon = h.prefab;
        f.holdRotation = h.rotation;
        // In whole hundredths, as it was written.
        const engine::Vec2 d = h.at - f.position;
        f.holdAt = {static_cast<float>(std::round(d.x * 100.0) / 100.0), static_cast<float>(std::round(d.y * 100.0) / 100.0)};
    }
    for (const auto& [piece, names] : spawnerPoints) {
        LevelPiece& p = doc.pieces[piece];
        bool first = true;
        for (const std::string& n : names) {
            auto it = points.find(n);
            if (it == points.end()) continue; // a point that is not there: the rules name the wave
            // The first point found becomes the spawner's position and the rest become offsets
            // from it: points at (2, 0) and (5, 1) give position (2, 0) and one extra point (3,
            // 1). If the first name is not found, the next one that is takes its place.
            if (first)
                p.position = it->second;
            else
                p.morePoints.push_back(it->second - p.position);
            first = false;
        }
    }
    return doc;
}
