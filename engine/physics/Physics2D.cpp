/*
 * Holds the process-wide 2D physics settings and the calls that change them: layer names and
 * collision masks, tags and trigger partners, gravity, solver iterations and ignored collider
 * pairs. Changes to filtering are written to the shared settings first and then announced to the
 * worlds in liveWorlds(), so that existing contacts are filtered again under the new rules.
 * Loading from JSON validates a complete new settings object before replacing the current one,
 * then re-filters as little as the differences allow. Gravity and iteration counts are only stored
 * here, with no announcement.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"

#include "engine/assets/JsonFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace engine {

// Layer 3 is left without a name, and every layer starts out colliding with every other. The order
// of the tags matters, because a tag's position decides its bit in tagBit().
PhysicsSettings::PhysicsSettings() {
    layerNames[0] = "Default";
    layerNames[1] = "TransparentFX";
    layerNames[2] = "Ignore Raycast";
    layerNames[4] = "Water";
    layerNames[5] = "UI";
    for (uint32_t& m : collisionMask)
        m = 0xFFFFFFFFu;
    tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
}

// The bit is the tag's position in the list: "Player" at index 5 gives 1 << 5 = 32. An unknown
// tag, or one past the first 32, gives 0 and so matches no trigger rule.
uint32_t PhysicsSettings::tagBit(const std::string& tag) const {
    const size_t n = std::min<size_t>(tags.size(), 32);
    for (size_t i = 0; i < n; ++i)
        if (tags[i] == tag) return 1u << i;
    return 0;
}

PhysicsSettings& PhysicsSettings::current() {
    static PhysicsSettings s;
    return s;
}

std::vector<PhysicsWorld*>& liveWorlds() {
    static std::vector<PhysicsWorld*> w;
    return w;
}

IgnoredPairs& IgnoredPairs::current() {
    static IgnoredPairs p;
    return p;
}

namespace {
bool validLayer(int l) {
    return l >= 0 && l < Physics2D::kMaxLayers;
}

void worldsLayersChanged(int a, int b);
void worldsPairChanged(Collider2D& a, Collider2D& b);
} // namespace

int Physics2D::nameToLayer(const std::string& name) {
    // Unused layers have empty names, so an empty search would otherwise find the first unused
    // slot.
    if (name.empty()) return -1;
    const auto& s = PhysicsSettings::current();
    for (int i = 0; i < kMaxLayers; ++i)
        if (s.layerNames[i] == name) return i;
    return -1;
}

std::string Physics2D::layerToName(int layer) {
    return validLayer(layer) ? PhysicsSettings::current().layerNames[layer] : std::string();
}

void Physics2D::ignoreLayerCollision(int a, int b, bool ignore) {
    if (!validLayer(a) || !validLayer(b)) {
        log::warn("ignoreLayerCollision: layer {} or {} is outside 0..31; ignored", a, b);
        return;
    }
    auto& s = PhysicsSettings::current();
    // Remembered so that a call which changes nothing does not make the worlds filter their
    // contacts again.
    const bool before = s.collides(a, b);
    if (ignore) {
        // Both directions are written to keep the masks symmetric: ignoring layers 4 and 5 clears
        // bit 5 in mask 4 and bit 4 in mask 5.
        s.collisionMask[a] &= ~(1u << b);
        s.collisionMask[b] &= ~(1u << a);
    } else {
        s.collisionMask[a] |= 1u << b;
        s.collisionMask[b] |= 1u << a;
    }
    if (before != s.collides(a, b)) worldsLayersChanged(a, b);
}

void Physics2D::holdLayerIgnore(int a, int b) {
    if (!validLayer(a) || !validLayer(b)) {
        log::warn("holdLayerIgnore: layer {} or {} is outside 0..31; ignored", a, b);
        return;
    }
    // Ordering the pair makes (5, 4) and (4, 5) share one hold.
    PhysicsSettings::LayerHold& h = PhysicsSettings::current().layerHolds[std::minmax(a, b)];
    // Only the first hold saves the earlier state and applies the ignore; later ones just raise
    // the count. After two holds, the first release leaves the pair ignored and the second
    // restores what was saved.
    if (h.count++ == 0) {
        h.ignoredBefore = getIgnoreLayerCollision(a, b);
        ignoreLayerCollision(a, b, true);
    }
}

void Physics2D::releaseLayerIgnore(int a, int b) {
    if (!validLayer(a) || !validLayer(b)) return;
    auto& holds = PhysicsSettings::current().layerHolds;
    const auto it = holds.find(std::minmax(a, b));
    if (it == holds.end()) return;
    if (--it->second.count > 0) return;
    // Copied out first, because erasing the entry invalidates the iterator.
    const bool before = it->second.ignoredBefore;
    holds.erase(it);
    ignoreLayerCollision(a, b, before);
}

int Physics2D::layerIgnoreHolds(int a, int b) {
    const auto& holds = PhysicsSettings::current().layerHolds;
    const auto it = holds.find(std::minmax(a, b));
    return it == holds.end() ? 0 : it->second.count;
}

bool Physics2D::getIgnoreLayerCollision(int a, int b) {
    if (!validLayer(a) || !validLayer(b)) return false;
    return !PhysicsSettings::current().collides(a, b);
}

uint32_t Physics2D::getLayerCollisionMask(int layer) {
    return validLayer(layer) ? PhysicsSettings::current().collisionMask[layer] : 0u;
}

void Physics2D::ignoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    if (&a == &b) return;
    auto& p = IgnoredPairs::current().pairs;
    const uint64_t k = IgnoredPairs::key(a.instanceId(), b.instanceId());
    // Inserting reports whether the key was new and erasing how many keys went, so repeating a
    // request leaves the worlds alone.
    const bool changed = ignore ? p.insert(k).second : p.erase(k) > 0;
    if (changed) worldsPairChanged(a, b);
}

bool Physics2D::getIgnoreCollision(const Collider2D& a, const Collider2D& b) {
    return IgnoredPairs::current().pairs.count(IgnoredPairs::key(a.instanceId(), b.instanceId())) > 0;
}

Vec2 Physics2D::gravity() {
    return PhysicsSettings::current().gravity;
}

void Physics2D::setGravity(Vec2 g) {
    // Checked before clamping, since std::clamp passes NaN through and would turn an infinity into
    // an ordinary limit value.
    if (!g.isFinite()) {
        log::warn("Physics2D gravity ({}, {}) is not finite; ignored", g.x, g.y);
        return;
    }
    const Vec2 clamped{std::clamp(g.x, -kMaxGravity, kMaxGravity),
                       std::clamp(g.y, -kMaxGravity, kMaxGravity)};
    if (clamped.x != g.x || clamped.y != g.y)
        log::warn("Physics2D gravity ({}, {}) is beyond ±{} m/s²; clamped to ({}, {})", g.x, g.y, kMaxGravity,
                  clamped.x, clamped.y);
    PhysicsSettings::current().gravity = clamped;
}

int Physics2D::velocityIterations() {
    return PhysicsSettings::current().velocityIterations;
}
int Physics2D::positionIterations() {
    return PhysicsSettings::current().positionIterations;
}

const std::vector<std::string>& Physics2D::tags() {
    return PhysicsSettings::current().tags;
}

bool Physics2D::isTagDefined(const std::string& tag) {
    const auto& t = PhysicsSettings::current().tags;
    return std::find(t.begin(), t.end(), tag) != t.end();
}

namespace {
// Always returns false, so a caller can record the problem and leave in one statement. An empty
// pointer stands for the document itself.
bool fail(std::string& error, const std::string& pointer, const std::string& what) {
    error = (pointer.empty() ? std::string("(document)") : pointer) + ": " + what;
    return false;
}

bool readIterations(const nlohmann::json& doc, const char* key, int& out, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    // The range is tested on the wide value before narrowing; 4294967297 cast straight to int
    // would typically arrive as 1 and be accepted. A missing key is no error and keeps the
    // default.
    if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > 100)
        return fail(error, std::string("/") + key, "must be an integer from 1 to 100");
    out = it->get<int>();
    return true;
}
} // namespace

bool Physics2D::loadSettings(const nlohmann::json& doc, std::string& error) {
    if (!doc.is_object()) return fail(error, "", "must be an object");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        static const char* known[] = {
            "layers", "ignore", "tags", "triggerPartners", "gravity", "velocityIterations",
            "positionIterations"};
        if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
            return fail(error, (nlohmann::json::json_pointer() / it.key()).to_string(), "unknown setting");
    }
    // Starts from the defaults, not from the current settings, so a section left out of the
    // document returns to its default. Any error below returns before the current settings are
    // touched.
    PhysicsSettings next;
    if (auto it = doc.find("layers"); it != doc.end()) {
        if (!it->is_array()) return fail(error, "/layers", "must be an array of layer names");
        if (it->size() > size_t(kMaxLayers)) return fail(error, "/layers", "at most 32 layers");
        // A given list replaces the built-in names entirely; layers beyond its end stay unnamed.
        // Empty names may repeat, other names may not.
        for (auto& n : next.layerNames)
            n.clear();
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& v = (*it)[i];
            const std::string ptr = "/layers/" + std::to_string(i);
            if (!v.is_string()) return fail(error, ptr, "must be a string (\"\" for an unused layer)");
            const std::string name = v.get<std::string>();
            for (size_t j = 0; j < i && !name.empty(); ++j)
                if (next.layerNames[j] == name)
                    return fail(error, ptr, "duplicate layer name '" + name + "'");
            next.layerNames[i] = name;
        }
    }
    // Must follow the layers section, because names are looked up in the new list. A pair may name
    // one layer twice, which stops that layer colliding with itself.
    if (auto it = doc.find("ignore"); it != doc.end()) {
        if (!it->is_array()) return fail(error, "/ignore", "must be an array of [layer, layer] pairs");
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& pr = (*it)[i];
            const std::string ptr = "/ignore/" + std::to_string(i);
            if (!pr.is_array() || pr.size() != 2) return fail(error, ptr, "must be a pair [\"A\", \"B\"]");
            int l[2];
            for (int k = 0; k < 2; ++k) {
                const std::string p2 = ptr + "/" + std::to_string(k);
                if (!pr[k].is_string()) return fail(error, p2, "must be a layer name");
                const std::string name = pr[k].get<std::string>();
                l[k] = -1;
                for (int j = 0; j < kMaxLayers && !name.empty(); ++j)
                    if (next.layerNames[j] == name) l[k] = j;
                if (l[k] < 0) return fail(error, p2, "unknown layer '" + name + "'");
            }
            next.collisionMask[l[0]] &= ~(1u << l[1]);
            next.collisionMask[l[1]] &= ~(1u << l[0]);
        }
    }
    if (auto it = doc.find("tags"); it != doc.end()) {
        if (!it->is_array()) return fail(error, "/tags", "must be an array of tag names");
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& v = (*it)[i];
            const std::string ptr = "/tags/" + std::to_string(i);
            if (!v.is_string() || v.get<std::string>().empty())
                return fail(error, ptr, "must be a non-empty string");
            const std::string name = v.get<std::string>();
            // New tags are added after the seven built-in ones and repeats are skipped. The first
            // new tag therefore gets index 7, which leaves 25 new tags that can have a bit.
            if (std::find(next.tags.begin(), next.tags.end(), name) == next.tags.end())
                next.tags.push_back(name);
        }
    }
    if (auto it = doc.find("triggerPartners"); it != doc.end()) {
        // {"TRIGGER_TAG": ["PARTNER_TAG", ...]}: the trigger only makes contacts with colliders
        // carrying one of the partners (on their own object or on their body's object).
        if (!it->is_object())
            return fail(error, "/triggerPartners", "must be an object of tag: [partner tags]");
        const auto bitOf = [&](const std::string& name, const std::string& ptr, uint32_t& bit) {
            bit = next.tagBit(name);
            if (bit) return true;
            // A zero bit can mean either an undefined tag or one past the 32nd, so a second search
            // picks the right message.
            const bool defined = std::find(next.tags.begin(), next.tags.end(), name) != next.tags.end();
            return fail(error, ptr,
                        defined ? "tag '" + name + "' is past the 32nd tag (only the first 32 can have trigger partners)"
                                : "unknown tag '" + name + "' (expected one of \"tags\")");
        };
        for (auto e = it->begin(); e != it->end(); ++e) {
            const std::string ptr = (nlohmann::json::json_pointer("/triggerPartners") / e.key()).to_string();
            uint32_t bit = 0;
            if (!bitOf(e.key(), ptr, bit)) return false;
            if (!e->is_array() || e->empty()) return fail(error, ptr, "must be a non-empty array of tag names");
            uint32_t partners = 0;
            for (size_t i = 0; i < e->size(); ++i) {
                const std::string p2 = ptr + "/" + std::to_string(i);
                if (!(*e)[i].is_string()) return fail(error, p2, "must be a tag name");
                uint32_t pb = 0;
                if (!bitOf((*e)[i].get<std::string>(), p2, pb)) return false;
                partners |= pb;
            }
            // Exactly one bit is set here, as bitOf has refused zero, for which the builtin is
            // undefined. For {"Player": ["Finish"]} the index is 5, partners is 4, restrictedTags
            // gains 32 and involvedTags gains 36.
            const int index = __builtin_ctz(bit);
            next.triggerPartners[index] = partners;
            next.restrictedTags |= bit;
            next.involvedTags |= bit | partners;
        }
    }
    if (auto it = doc.find("gravity"); it != doc.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            return fail(error, "/gravity", "must be [x, y] numbers");
        next.gravity = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        // Tested after the conversion, because a valid JSON number such as 1e300 does not fit in a
        // float. Unlike setGravity, loading refuses values beyond the limit instead of clamping
        // them.
        if (!next.gravity.isFinite()) return fail(error, "/gravity", "must be finite");
        for (int i = 0; i < 2; ++i)
            if (std::fabs(i == 0 ? next.gravity.x : next.gravity.y) > kMaxGravity)
                return fail(error, "/gravity/" + std::to_string(i), "must be from -100 to 100 m/s²");
    }
    if (!readIterations(doc, "velocityIterations", next.velocityIterations, error)) return false;
    if (!readIterations(doc, "positionIterations", next.positionIterations, error)) return false;

    PhysicsSettings& cur = PhysicsSettings::current();
    uint32_t changed[32];
    // The differences must be taken before the current settings are overwritten. A set bit b in
    // changed[a] means the pair (a, b) switched between colliding and ignored.
    for (int i = 0; i < kMaxLayers; ++i)
        changed[i] = cur.collisionMask[i] ^ next.collisionMask[i];
    // A changed tag list counts as well: the same bit may now stand for another tag, even if the
    // partner masks are equal.
    bool partnersChanged = cur.restrictedTags != next.restrictedTags || cur.tags != next.tags;
    for (int i = 0; i < 32 && !partnersChanged; ++i)
        partnersChanged = cur.triggerPartners[i] != next.triggerPartners[i];
    cur = std::move(next);
    // Makes each collider's cached tag bits stale, so it has to come before the re-filtering that
    // may read them.
    ++PhysicsSettings::generation;
    if (partnersChanged) {
        for (PhysicsWorld* w : liveWorlds())
            w->refilterAll();
        // Everything has been filtered again, which covers any layer changes too.
        return true;
    }
    for (int a = 0; a < kMaxLayers; ++a)
        for (int b = a; b < kMaxLayers; ++b)
            if ((changed[a] >> b) & 1u) worldsLayersChanged(a, b);
    return true;
}

bool Physics2D::loadSettingsFile(const std::string& path, std::string& error) {
    // The content readers' limits on size and nesting hold here too.
    ContentProblems problems;
    const auto doc = readPlainJsonFile(path, path, problems);
    if (!doc) {
        // Only the first reading problem is reported. Errors from the settings themselves get the
        // path in front, giving a message of the form "path: /gravity: must be finite".
        error = problems.items().empty() ? path + ": cannot be read" : problems.items()[0].str();
        return false;
    }
    std::string inner;
    if (!loadSettings(*doc, inner)) {
        error = path + ": " + inner;
        return false;
    }
    return true;
}

void Physics2D::resetSettings() {
    PhysicsSettings::current() = PhysicsSettings();
    ++PhysicsSettings::generation;
    // Ignored collider pairs are kept outside the settings object, so they need clearing
    // separately; loadSettings leaves them in place.
    IgnoredPairs::current().pairs.clear();
    for (PhysicsWorld* w : liveWorlds())
        w->refilterAll();
}

namespace {
void worldsLayersChanged(int a, int b) {
    for (PhysicsWorld* w : liveWorlds())
        w->refilterLayers(a, b);
}
void worldsPairChanged(Collider2D& a, Collider2D& b) {
    for (PhysicsWorld* w : liveWorlds())
        w->refilterPair(a, b);
}
} // namespace

} // namespace engine
