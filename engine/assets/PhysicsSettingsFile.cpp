/*
 * Reads physics.json into checked settings and keeps one copy of them for later callers. Parsing
 * goes on past a bad value, so one run reports as many problems as it can; only an unreadable file
 * or a root that is not an object gives no settings. Layers and tags are read first because the
 * ignore pairs and trigger partners are checked against them. contentPhysicsSettings() fills the
 * kept copy on first use, while applyContentPhysicsSettings() reads the file again and hands the
 * document to Physics2D without touching that copy.
 */
#include "engine/assets/PhysicsSettingsFile.h"

#include "engine/core/ContentDir.h"
#include "engine/assets/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>

namespace engine {

using json = ContentJson;

// The index is the layer's number. Empty names are refused because unnamed slots are stored as "":
// in ["Default", "", "Ball"], "Ball" is 2, while "" would otherwise match slot 1.
int PhysicsSettingsFile::layerIndex(std::string_view name) const {
    if (name.empty()) return -1;
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

bool PhysicsSettingsFile::hasTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

namespace {
// The key must be present, since indexing a const document with a missing key is undefined; the
// callers test contains() first.
std::vector<std::string> readNames(const json& doc, const char* key, const std::string& label,
                                   ContentProblems& out, const char* what) {
    std::vector<std::string> names;
    const std::string ptr = std::string("/") + key;
    const json& arr = doc[key];
    if (!arr.is_array()) {
        out.add(label, ptr, std::string("expected an array of ") + what + " names, got " + describeJson(arr));
        return names;
    }
    // Layer numbers are positions, so a bad or unnamed ("") slot still takes its place.
    const bool layers = std::string(key) == "layers";
    std::set<std::string> seen;
    for (size_t i = 0; i < arr.size(); ++i) {
        const std::string p = ptr + "/" + std::to_string(i);
        // The type test comes first, so get<std::string>() runs only on a string and cannot throw.
        if (!arr[i].is_string() || (!layers && arr[i].get<std::string>().empty())) {
            out.add(label, p,
                    std::string("expected a ") + what + " name (a " + (layers ? "" : "non-empty ") +
                        "string), got " + describeJson(arr[i]));
            if (layers) names.emplace_back();
            continue;
        }
        std::string n = arr[i].get<std::string>();
        // Empty names never enter the set, so several layers may be unnamed. With layers
        // ["Default", "A", "A", "B"] the second "A" becomes an empty slot and "B" keeps number 3;
        // a duplicate tag is just dropped, as tags have no numbers.
        if (!n.empty() && !seen.insert(n).second) {
            out.add(label, p, std::string("duplicate ") + what + " '" + n + "' (expected each name once)");
            if (layers) names.emplace_back();
            continue;
        }
        names.push_back(std::move(n));
    }
    return names;
}

// A missing key gives the fallback silently; a bad value gives it with a problem. Values are not
// clamped: 101 yields the fallback, not 100, and 8.0 is refused because it is not written as an
// integer.
int readIterations(const json& doc, const char* key, int fallback, const std::string& label,
                   ContentProblems& out) {
    if (!doc.contains(key)) return fallback;
    const json& v = doc[key];
    if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 100) {
        out.add(label, std::string("/") + key, "expected an int from 1 to 100, got " + describeJson(v));
        return fallback;
    }
    return v.get<int>();
}
} // namespace

std::optional<PhysicsSettingsFile> readPhysicsSettings(const std::filesystem::path& file,
                                                       const std::string& label, ContentProblems& out) {
    auto doc = readJsonFile(file, label, out);
    if (!doc) return std::nullopt;
    return parsePhysicsSettings(*doc, label, out);
}

std::optional<PhysicsSettingsFile> parsePhysicsSettings(const json& root, const std::string& label,
                                                        ContentProblems& out) {
    const json* doc = &root;
    if (!doc->is_object()) {
        out.add(label, "",
                "expected an object with layers, ignore, tags, gravity, velocityIterations and "
                "positionIterations, got " +
                    describeJson(*doc));
        return std::nullopt;
    }
    PhysicsSettingsFile s;
    // The message below spells out the same keys, so a new key has to go into both.
    static const std::set<std::string> known{
        "layers", "ignore", "tags", "triggerPartners", "gravity", "velocityIterations", "positionIterations"};
    for (auto& [key, value] : doc->items())
        if (!known.count(key))
            out.add(label, "/" + jsonPointerToken(key),
                    "unknown key (expected one of: gravity, ignore, layers, positionIterations, tags, "
                    "triggerPartners, velocityIterations)");

    if (!doc->contains("layers"))
        out.add(label, "", "missing \"layers\" (expected an array of layer names)");
    else {
        s.layers = readNames(*doc, "layers", label, out, "layer");
        // The count includes unnamed slots. Names past the limit are reported but stay in the
        // list.
        if (s.layers.size() > 32)
            out.add(label, "/layers",
                    "too many layers: " + std::to_string(s.layers.size()) + " (expected at most 32)");
        // The empty test guards layers[0]; it also makes a "layers" value that is not an array
        // report here a second time.
        if (s.layers.empty() || s.layers[0] != "Default")
            out.add(label, "/layers/0", "expected \"Default\" as the first layer");
    }
    if (!doc->contains("tags"))
        out.add(label, "", "missing \"tags\" (expected an array of tag names)");
    else {
        s.tags = readNames(*doc, "tags", label, out, "tag");
        if (!s.hasTag("Untagged"))
            out.add(label, "/tags", "missing the tag \"Untagged\" (expected in every tag list)");
    }
    if (doc->contains("ignore")) {
        const json& ig = (*doc)["ignore"];
        if (!ig.is_array())
            out.add(label, "/ignore", "expected an array of layer pairs, got " + describeJson(ig));
        else
            for (size_t i = 0; i < ig.size(); ++i) {
                const std::string p = "/ignore/" + std::to_string(i);
                const json& pair = ig[i];
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                    out.add(label, p,
                            "expected a pair of layer names [\"A\", \"B\"], got " + describeJson(pair));
                    continue;
                }
                // Both names are looked up even if the first fails, so a pair with two unknown
                // layers gives two problems. The pair is kept only when both exist.
                bool ok = true;
                for (size_t k = 0; k < 2; ++k)
                    if (s.layerIndex(pair[k].get<std::string>()) < 0) {
                        out.add(label, p + "/" + std::to_string(k),
                                "unknown layer '" + pair[k].get<std::string>() +
                                    "' (expected one of \"layers\")");
                        ok = false;
                    }
                if (ok) s.ignore.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
            }
    }
    if (doc->contains("triggerPartners")) {
        // A trigger tag and the tags of the colliders it pairs with; each must be a defined tag.
        const json& tp = (*doc)["triggerPartners"];
        // Only reports; the partners are checked here but not copied into the result. Inside this
        // block the name hides the set of known keys above.
        const auto known = [&](const std::string& name, const std::string& ptr) {
            if (!s.hasTag(name)) out.add(label, ptr, "unknown tag '" + name + "' (expected one of \"tags\")");
        };
        if (!tp.is_object())
            out.add(label, "/triggerPartners",
                    "expected an object of tag: [partner tags], got " + describeJson(tp));
        else
            for (auto& [tag, partners] : tp.items()) {
                const std::string p = "/triggerPartners/" + jsonPointerToken(tag);
                known(tag, p);
                // An empty array is a problem too: a trigger tag listed here must name at least
                // one partner.
                if (!partners.is_array() || partners.empty()) {
                    out.add(label, p, "expected a non-empty array of tag names, got " + describeJson(partners));
                    continue;
                }
                for (size_t i = 0; i < partners.size(); ++i) {
                    const std::string pi = p + "/" + std::to_string(i);
                    if (!partners[i].is_string())
                        out.add(label, pi, "expected a tag name, got " + describeJson(partners[i]));
                    else
                        known(partners[i].get<std::string>(), pi);
                }
            }
    }
    if (doc->contains("gravity")) {
        const json& g = (*doc)["gravity"];
        // Each part must also fit a float: 1e39 would turn into infinity and poison the physics.
        auto part = [&](size_t i) {
            return g[i].is_number() && std::fabs(g[i].get<double>()) <= std::numeric_limits<float>::max();
        };
        // The order matters: part() indexes g, so the array and its size are tested first. The
        // comparison is made in double, before any narrowing to float.
        if (!g.is_array() || g.size() != 2 || !part(0) || !part(1)) {
            out.add(label, "/gravity", "expected [x, y] in m/s², got " + describeJson(g));
        } else {
            // Both parts are tested before either is stored, so gravity is taken whole or left at
            // its default. [0, -150] reports /gravity/1 and does not keep the 0.
            bool inRange = true;
            for (size_t i = 0; i < 2; ++i)
                if (std::fabs(g[i].get<double>()) > Physics2D::kMaxGravity) {
                    out.add(label, "/gravity/" + std::to_string(i),
                            "expected a part of gravity from -100 to 100 m/s², got " + describeJson(g[i]));
                    inRange = false;
                }
            if (inRange) s.gravity = {g[0].get<float>(), g[1].get<float>()};
        }
    }
    s.velocityIterations = readIterations(*doc, "velocityIterations", 8, label, out);
    s.positionIterations = readIterations(*doc, "positionIterations", 3, label, out);
    return s;
}

namespace {
// Null means nothing has been read or set yet. The pointer is returned by reference so that
// callers can replace it, and as a local static it is constructed on first use, whatever the order
// of static initialisation.
std::unique_ptr<PhysicsSettingsFile>& cached() {
    static std::unique_ptr<PhysicsSettingsFile> s;
    return s;
}
} // namespace

const PhysicsSettingsFile& contentPhysicsSettings() {
    auto& c = cached();
    // A failed read is kept as default settings, so its problems are logged once and the file is
    // not tried again until a reset. The returned reference lasts until the settings are next set
    // or reset.
    if (!c) {
        ContentProblems problems;
        auto s = readPhysicsSettings(contentDir() / "physics.json", "physics.json", problems);
        problems.log();
        c = std::make_unique<PhysicsSettingsFile>(s ? std::move(*s) : PhysicsSettingsFile{});
    }
    return *c;
}

bool applyContentPhysicsSettings() {
    ContentProblems problems;
    auto doc = readJsonFile(contentDir() / "physics.json", "physics.json", problems);
    if (!doc) {
        problems.log();
        return false;
    }
    std::string error;
    // The copy converts the ordered document into the plain json type that loadSettings is given.
    // The error text is used only when it returns false.
    if (!Physics2D::loadSettings(nlohmann::json(*doc), error)) {
        log::error("physics.json: {}", error);
        return false;
    }
    return true;
}

// Later calls of contentPhysicsSettings() return these settings without reading the file.
// References handed out earlier become dangling.
void setContentPhysicsSettings(PhysicsSettingsFile s) {
    cached() = std::make_unique<PhysicsSettingsFile>(std::move(s));
}

namespace {
// The variable exists only so that its initialiser registers the callback at start-up. Without it,
// settings from the old folder would still be returned after the content folder changes.
[[maybe_unused]] const bool resetsOnNewFolder = onContentDirChanged([] { resetContentPhysicsSettings(); });
} // namespace

// Drops the copy without reading anything; the next contentPhysicsSettings() call loads the file
// from the folder current at that time.
void resetContentPhysicsSettings() {
    cached().reset();
}

} // namespace engine
