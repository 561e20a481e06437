// Turns prefab and scene documents into scene objects, checking every value on the way.
#include "engine/assets/Documents.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/PhysicsSettingsFile.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/InterruptGuard.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <sstream>

namespace engine {

using json = ContentJson;

namespace {

// One settable field of a live object. `value` points into that object, so a slot must not outlive
// it; `min` and `max` mean something only when `ranged` is set.
struct FieldSlot {
    std::string name;
    void* value;
    const FieldType* type;
    bool ranged = false;
    double min = 0, max = 0;
    bool contentPath = false;
};

// The top-level fields of one reflect (nested references are handled with their compound value).
class FieldCollector final : public Fields {
public:
    std::vector<FieldSlot> slots;
    void field(std::string_view name, void* value, const FieldType& type) override {
        slots.push_back({std::string(name), value, &type});
    }
    void nestedRef(std::string_view, void*, const FieldType&) override {}
    // Looks among the slots collected so far, so a reflect must announce a field before its range;
    // a range for a name not yet seen has no effect. The same holds for contentPath() below.
    void range(std::string_view name, double min, double max) override {
        for (auto& s : slots)
            if (s.name == name) {
                s.ranged = true;
                s.min = min;
                s.max = max;
            }
    }
    void contentPath(std::string_view name) override {
        for (auto& s : slots)
            if (s.name == name) s.contentPath = true;
    }
};

// 0.001, 100000, -1e+06: short and exact enough for a message.
std::string numberText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Keeps the handlers of a reflect and ignores its fields, the mirror image of FieldCollector.
// event() uses it to see which calls a component type offers.
class HandlerCollector final : public Fields {
public:
    std::vector<Handler> handlers;
    void field(std::string_view, void*, const FieldType&) override {}
    void nestedRef(std::string_view, void*, const FieldType&) override {}
    void handler(const Handler& h) override { handlers.push_back(h); }
};

// "N6engine10Collider2DE" -> "Collider2D"; readable names pass through.
std::string readableTypeName(const char* name) {
    std::string out = name ? name : "?";
    int status = 0;
    // The demangler returns a malloc'ed string that the caller must free. For a name that is not
    // mangled it reports a non-zero status, and the copy made above is kept.
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status == 0 && d) {
        out = d;
        std::free(d);
    }
    // Drops the namespaces: "engine::Collider2D" has its last "::" at 6, so the text from 8 on
    // remains.
    const auto colons = out.rfind("::");
    if (colons != std::string::npos) out = out.substr(colons + 2);
    return out;
}

// The text carries its own article, because callers put it straight after "expected ".
std::string kindName(const FieldType& t) {
    switch (t.kind) {
    case FieldKind::Bool:
        return "a bool";
    case FieldKind::Int:
        return "an int";
    case FieldKind::Float:
        return "a float";
    case FieldKind::String:
        return "a string";
    case FieldKind::Vec2:
        return "a vector [x, y]";
    case FieldKind::Vec3:
        return "a vector [x, y] or [x, y, z]";
    case FieldKind::Color:
    case FieldKind::Color32:
        return "a colour \"#rrggbb\" or \"#rrggbbaa\"";
    case FieldKind::Enum:
        return "an enum name";
    case FieldKind::Array:
        return "an array";
    case FieldKind::Ref:
        return "a reference \"@Path/To/Object\" or null";
    case FieldKind::Asset:
        return std::string("a ") + readableTypeName(t.typeName) + " name";
    case FieldKind::Event:
        return "an array of bindings {\"target\": \"@...\", \"call\": \"Type.handler\"}";
    case FieldKind::Struct:
        return "an object";
    }
    return "a value";
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i)
        out += (i ? ", " : "") + names[i];
    return out.empty() ? "nothing" : out;
}

// Counts the single-character insertions, deletions and replacements that turn `a` into `b`. Only
// two rows of the table are kept: `prev` holds the distances for the first i - 1 characters of
// `a`, `cur` those for the first i. "Arean" against "Arena" gives 2, as two swapped letters cost
// two replacements.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        // The finished row becomes `prev`, which is why the result is read from `prev` and why an
        // empty `a` correctly yields b.size().
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

// "; did you mean 'X'?" when a known name is close.
std::string suggestion(const std::string& name, const std::vector<std::string>& known) {
    size_t best = std::numeric_limits<size_t>::max();
    const std::string* pick = nullptr;
    for (auto& k : known) {
        size_t d = editDistance(name, k);
        // The strict comparison keeps the first of several equally close names, so the order of
        // `known` decides ties.
        if (d < best) {
            best = d;
            pick = &k;
        }
    }
    // The allowed distance grows with the name: up to 8 characters it is 2, for 12 characters it
    // is 4. With no known names `pick` stays null and nothing is suggested.
    if (!pick || best > std::max<size_t>(2, name.size() / 3)) return "";
    return "; did you mean '" + *pick + "'?";
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa" -> bytes.
bool parseColour(const std::string& s, uint8_t out[4]) {
    // Length and '#' are tested before any index is used; the loop below relies on 7 or 9
    // characters.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha defaults to opaque. With 7 characters the loop runs three times and leaves this value,
    // with 9 it runs a fourth time and replaces it: "#ff8000" gives 255, 128, 0, 255. On a false
    // result `out` may be partly written.
    out[3] = 255;
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return true;
}

// A number that fits a float without turning into infinity.
bool isFloatNumber(const json& j) {
    // The size is tested as a double, before narrowing: 1e300 is finite as a double but has no
    // float value.
    return j.is_number() && std::isfinite(j.get<double>()) &&
           std::fabs(j.get<double>()) <= double(std::numeric_limits<float>::max());
}

// The index of the first element of a number array that is not a float number, or -1.
int badElement(const json& j) {
    // A value that is no array also gives -1, so callers have to test the shape themselves.
    if (!j.is_array()) return -1;
    for (size_t i = 0; i < j.size(); ++i)
        if (!isFloatNumber(j[i])) return static_cast<int>(i);
    return -1;
}

// Writes to `out` only after the whole array has passed. Elements the array does not have keep
// what the caller put there: [3, 4] read into {0, 0, 0} gives {3, 4, 0}.
bool readFloats(const json& j, size_t minN, size_t maxN, float* out) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN || badElement(j) >= 0) return false;
    for (size_t i = 0; i < j.size(); ++i)
        out[i] = j[i].get<float>();
    return true;
}

// The keys of a plain object. "set" is missing on purpose of the format: it is accepted only
// beside "prefab", so on a plain object it is reported as an unknown key.
const char* const kObjectKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                   "rotation", "scale", "components", "children"};
const char* const kInstanceKeys[] = {"prefab",   "name",  "tag",        "layer",    "active", "position",
                                     "rotation", "scale", "components", "children", "set"};

// Deeper trees are surely a mistake, and would exhaust the stack of every tree walk.
constexpr int kMaxDepth = 64;
// Far beyond any arena or any sensible size: past them the physics loses all precision.
constexpr float kMaxPosition = 100000.f;
// What one document may ask for: far above any level, and far below what exhausts memory (bodies
// lying on one another make contacts in the square of their number).
constexpr size_t kMaxObjects = 50000;
constexpr size_t kMaxBodies = 4096;
// Every collider is a shape in the physics world whether or not a rigid body carries it (one
// without is fixed in place), and every joint a constraint the solver works through each step:
// both are counted, or a heap of trigger boxes passes where the same number of bodies would not.
constexpr size_t kMaxColliders = 8192;
constexpr size_t kMaxJoints = 4096;
// Far beyond any object's scale (sizes are set on the colliders and sprites): a body scaled
// thousands of times has a mass and inertia the solver turns into NaN.
constexpr float kMaxScale = 100.f;

// Builds the objects of one document in two passes. entry() creates objects and stores plain
// values, while references and event targets are queued, because they may name an object that
// comes later in the document. resolve() then runs once, after the last entry. A problem is
// recorded and reading goes on where it can, so one run reports many mistakes; the caller decides
// from the problem list whether the result may be used.
class Builder {
public:
    Builder(std::string label, Scene& scene, ContentProblems& out, bool isPrefab)
        : m_label(std::move(label)), m_scene(scene), m_out(out), m_isPrefab(isPrefab),
          m_settings(contentPhysicsSettings()) {}

    // Builds one object with all that lies below it, and returns null when the object itself could
    // not be made. `base` is where "@Path" references start: null for a top-level entry, which
    // then becomes its own base, and passed on unchanged to everything nested in it.
    GameObject* entry(const json& j, const std::string& ptr, Transform* parent, GameObject* base) {
        if (!j.is_object()) {
            problem(ptr, "expected an object (a scene object or a prefab instance), got " + describeJson(j));
            return nullptr;
        }
        int depth = 0;
        // Counts the ancestors of the new object. A top-level object has 0, so with a limit of 64
        // the deepest object accepted has 63 ancestors.
        for (Transform* t = parent; t; t = t->parent())
            ++depth;
        if (depth >= kMaxDepth) {
            problem(ptr,
                    "objects nested too deeply (expected at most " + std::to_string(kMaxDepth) + " levels)");
            return nullptr;
        }
        if (m_scene.objects().size() >= kMaxObjects) {
            // Reported once only: without the flag, each further entry of a huge document would
            // add the same message.
            if (!m_tooMany)
                problem(ptr, "too many objects: this one would pass " + std::to_string(kMaxObjects) +
                                 " (expected at most " + std::to_string(kMaxObjects) +
                                 " objects in one document)");
            m_tooMany = true;
            return nullptr;
        }
        // The "prefab" key alone decides between the two forms, and with it which other keys are
        // accepted.
        return j.contains("prefab") ? instance(j, ptr, parent, base) : object(j, ptr, parent, base);
    }

    // Second pass, to be called once after the last entry(). References come before the joint
    // checks, because checkJoint() reads the connected body that resolveRef() stores. The lists
    // are not cleared, so a second call would repeat the work and the messages.
    void resolve() {
        for (auto& r : m_refs)
            resolveRef(r);
        for (auto& e : m_events)
            resolveEvent(e);
        for (auto& [comp, ptr] : m_created)
            checkJoint(*comp, ptr);
        // Counted on the finished scene rather than on the document's text, so what the prefab
        // instances brought along is included.
        size_t bodies = 0, colliders = 0, joints = 0;
        for (const auto& o : m_scene.objects()) {
            // An object adds at most 1 here, while the two lines below add one for each collider
            // and joint it carries.
            bodies += o->getComponent<Rigidbody2D>() != nullptr;
            colliders += o->getComponents<Collider2D>().size();
            joints += o->getComponents<Joint2D>().size();
        }
        // A count equal to the limit passes. The pointer is empty because the total belongs to the
        // document as a whole and to no single place in it.
        const auto cap = [&](size_t n, size_t max, const char* what) {
            if (n > max)
                problem("", std::string("too many ") + what + ": " + std::to_string(n) + " (expected at most " +
                                std::to_string(max) + " in one document)");
        };
        cap(bodies, kMaxBodies, "rigid bodies");
        cap(colliders, kMaxColliders, "colliders");
        cap(joints, kMaxJoints, "joints");
    }

    size_t problemCount() const { return m_problems; }

private:
    // A reference field waiting for resolve(). `value` is the address of the field inside its
    // component, so the field must not move until then; `text` still has its leading '@'.
    struct PendingRef {
        std::string pointer;
        std::string text;
        void* value;
        const FieldType* type;
        GameObject* base;
    };
    // An event target waiting for resolve(). `binding` points into the event's own vector, which
    // must not grow or shrink after the entry is queued.
    struct PendingEvent {
        std::string pointer;
        std::string text;
        EventBinding* binding;
        GameObject* base;
    };

    // Besides recording the message this counts it, which lets readFields() and overrides() tell
    // whether value() went well. Problems of nested prefabs are appended to `m_out` directly and
    // are not in this count.
    void problem(const std::string& ptr, std::string message) {
        m_out.add(m_label, ptr, std::move(message));
        ++m_problems;
    }

    // What a joint's fields must agree on once its references are known.
    void checkJoint(Component& c, const std::string& ptr) {
        // The list of created components holds every type, so anything that is not a joint is
        // passed over here.
        auto* joint = dynamic_cast<Joint2D*>(&c);
        if (!joint) return;
        // A null connected body is allowed and means the world; the second test keeps a missing
        // body from being equal to a missing own body.
        if (Rigidbody2D* other = joint->connectedBody(); other && other == c.getComponent<Rigidbody2D>())
            problem(ptr + "/connectedBody", "a joint cannot connect its own body (expected another object's "
                                            "Rigidbody2D, or null for the world)");
        if (auto* hinge = dynamic_cast<HingeJoint2D*>(joint); hinge && hinge->useLimits()) {
            const auto l = hinge->limits();
            // Written as a negation so that a NaN limit, for which every comparison is false, is
            // reported too.
            if (!(l.min <= l.max))
                problem(ptr + "/limits.max", "expected limits.min <= limits.max, got min " +
                                                 numberText(l.min) + " and max " + numberText(l.max));
        }
    }

    // A vector of the right length with one element that is no float number is reported at that
    // element ("/position/0"), so that the place of [1e300, 0] is plain; other shapes as a whole.
    void vectorProblem(const std::string& ptr, const json& j, size_t minN, size_t maxN,
                       const std::string& expected) {
        const int bad = badElement(j);
        // The length is tested as well: [1e300, 0, 0, 0] where at most three numbers fit is
        // reported as a whole, since its length is wrong whatever its elements are.
        if (j.is_array() && j.size() >= minN && j.size() <= maxN && bad >= 0) {
            problem(ptr + "/" + std::to_string(bad),
                    "expected a finite number within float range (magnitude at most 3.4e38), got " +
                        describeJson(j[static_cast<size_t>(bad)]));
            return;
        }
        problem(ptr, "expected " + expected + ", got " + describeJson(j));
    }

    // The array is taken by reference so that its length N is deduced, and a key added to a table
    // needs no count changed. Unknown keys are reported but do not stop the object from being
    // built.
    template <size_t N> void checkKeys(const json& j, const std::string& ptr, const char* const (&keys)[N]) {
        for (auto& kv : j.items()) {
            const std::string& key = kv.key();
            if (std::find_if(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; }) !=
                std::end(keys))
                continue;
            // A sorted copy for the message; the tables themselves may stay in any order.
            std::vector<std::string> names(std::begin(keys), std::end(keys));
            std::sort(names.begin(), names.end());
            problem(ptr + "/" + jsonPointerToken(key), "unknown key '" + key + "' (expected one of: " +
                                                           joinNames(names) + ")" + suggestion(key, names));
        }
    }

    // Creates the object first and fills it afterwards, so its children and components are still
    // read and checked when one of its own values is wrong.
    GameObject* object(const json& j, const std::string& ptr, Transform* parent, GameObject* base) {
        checkKeys(j, ptr, kObjectKeys);
        // This name stays when "name" is absent or is not a string.
        std::string name = "GameObject";
        if (j.contains("name")) {
            if (j["name"].is_string())
                name = j["name"].get<std::string>();
            else
                problem(ptr + "/name", "expected a string, got " + describeJson(j["name"]));
        }
        GameObject& go = m_scene.createObject(name, parent);
        // A top-level object becomes the base for its own references and, through the calls below,
        // for those of its whole subtree.
        if (!base) base = &go;
        properties(go, j, ptr);
        if (j.contains("components")) components(go, j["components"], ptr + "/components", base);
        if (j.contains("children")) children(go, j["children"], ptr + "/children", base);
        return &go;
    }

    // Places a prefab and then applies what this entry changes on it. The order matters: "set"
    // runs before the entry's own components and children are added, so its keys can reach only
    // what the prefab supplied.
    GameObject* instance(const json& j, const std::string& ptr, Transform* parent, GameObject* base) {
        checkKeys(j, ptr, kInstanceKeys);
        // entry() calls this only when the key is present; operator[] on a const JSON object must
        // not be used with a missing key.
        const json& p = j["prefab"];
        if (!p.is_string() || p.get<std::string>().empty()) {
            problem(ptr + "/prefab",
                    "expected a prefab path such as \"fighters/enemy_basic\", got " + describeJson(p));
            return nullptr;
        }
        // Instantiating goes through Engine::current() below, so without an engine the entry is
        // reported rather than built.
        if (!Engine::exists()) {
            problem(ptr + "/prefab", "prefab instances need a running engine");
            return nullptr;
        }
        // Problems inside the prefab are passed on first. The problem at this entry's "/prefab"
        // follows if no template came back, so the list shows both the cause and the place that
        // uses it.
        ContentProblems nested;
        auto res = PrefabLibrary::instance().get(PrefabLibrary::Kind::Prefab, p.get<std::string>(), &nested);
        m_out.append(nested);
        if (!res.root) {
            problem(ptr + "/prefab", res.error);
            return nullptr;
        }
        GameObject& go = Engine::current().instantiateInto(m_scene, *res.root, parent);
        // An instance nested in another object keeps the outer base: "@Path" values given here
        // start at the document's top-level object, whereas the paths in the keys of "set" start
        // at the instance itself.
        if (!base) base = &go;
        if (j.contains("name")) {
            if (j["name"].is_string())
                go.setName(j["name"].get<std::string>());
            else
                problem(ptr + "/name", "expected a string, got " + describeJson(j["name"]));
        }
        properties(go, j, ptr);
        if (j.contains("set")) overrides(go, j["set"], ptr + "/set", base);
        if (j.contains("components")) components(go, j["components"], ptr + "/components", base);
        if (j.contains("children")) children(go, j["children"], ptr + "/children", base);
        return &go;
    }

    // Applies only the keys that are present, so a prefab instance keeps the template's value for
    // each of the others. A value that fails its check is reported and leaves the old one in
    // place.
    void properties(GameObject& go, const json& j, const std::string& ptr) {
        if (j.contains("tag")) {
            const json& t = j["tag"];
            if (!t.is_string())
                problem(ptr + "/tag", "expected a tag name, got " + describeJson(t));
            else if (!m_settings.hasTag(t.get<std::string>()))
                problem(ptr + "/tag", "unknown tag '" + t.get<std::string>() +
                                          "' (expected one of the tags of physics.json" +
                                          suggestion(t.get<std::string>(), m_settings.tags) + ")");
            else
                go.setTag(t.get<std::string>());
        }
        if (j.contains("layer")) {
            const json& l = j["layer"];
            // -1 covers a value that is not a string. The chain below tests for that first, so the
            // unknown-layer message can read the text without a type error.
            int index = l.is_string() ? m_settings.layerIndex(l.get<std::string>()) : -1;
            if (!l.is_string())
                problem(ptr + "/layer", "expected a layer name, got " + describeJson(l));
            else if (index < 0)
                problem(ptr + "/layer", "unknown layer '" + l.get<std::string>() +
                                            "' (expected one of the layers of physics.json" +
                                            suggestion(l.get<std::string>(), m_settings.layers) + ")");
            else
                go.setLayer(index);
        }
        if (j.contains("active")) {
            if (j["active"].is_boolean())
                go.setActive(j["active"].get<bool>());
            else
                problem(ptr + "/active", "expected a bool, got " + describeJson(j["active"]));
        }
        Transform& t = go.transform();
        if (j.contains("position")) {
            // A position of two numbers sets z to 0, also on an instance whose prefab had another
            // z.
            float v[3] = {0, 0, 0};
            if (readFloats(j["position"], 2, 3, v)) {
                // Shape and range are separate steps: partsWithin() reports its own problem, and
                // vectorProblem() is left for values that could not be read as a vector at all.
                if (partsWithin(ptr + "/position", v, j["position"].size(), kMaxPosition))
                    t.setLocalPosition({v[0], v[1], v[2]});
            } else
                vectorProblem(ptr + "/position", j["position"], 2, 3, "[x, y] or [x, y, z]");
        }
        if (j.contains("rotation")) {
            const json& r = j["rotation"];
            if (r.is_number() && std::isfinite(r.get<float>()))
                t.setLocalRotation(r.get<float>());
            else
                problem(ptr + "/rotation", "expected degrees (a number), got " + describeJson(r));
        }
        if (j.contains("scale")) {
            const json& s = j["scale"];
            // Starts at 1 so that a scale [x, y] leaves z unscaled.
            float v[3] = {1, 1, 1};
            // A single number scales x and y alike and leaves z at 1, so 2 gives {2, 2, 1}. It is
            // passed on as one part, so a problem points at "/scale" itself and not at an index.
            if (s.is_number() && std::isfinite(s.get<float>())) {
                v[0] = s.get<float>();
                if (partsWithin(ptr + "/scale", v, 1, kMaxScale)) t.setLocalScale({v[0], v[0], 1});
            } else if (readFloats(s, 2, 3, v)) {
                if (partsWithin(ptr + "/scale", v, s.size(), kMaxScale)) t.setLocalScale({v[0], v[1], v[2]});
            } else
                vectorProblem(ptr + "/scale", s, 2, 3, "[x, y], [x, y, z] or a number");
        }
    }

    // Each of `n` parts within ±limit; a part outside is a problem at ptr/<index> (or ptr for one).
    bool partsWithin(const std::string& ptr, const float* parts, size_t n, float limit) {
        // Goes on after the first part that is too large, so [200000, -300000] against a limit of
        // 100000 gives two problems, at "/0" and "/1". A part exactly on the limit passes.
        bool ok = true;
        for (size_t i = 0; i < n; ++i)
            if (std::fabs(parts[i]) > limit) {
                problem(n > 1 ? ptr + "/" + std::to_string(i) : ptr,
                        "expected a number from " + numberText(-limit) + " to " + numberText(limit) +
                            ", got " + numberText(parts[i]));
                ok = false;
            }
        return ok;
    }

    // Calls entry() for each element, which comes back here for their children; the depth test in
    // entry() is what ends this recursion. The result of entry() is ignored, so one broken child
    // does not hide problems in the next.
    void children(GameObject& go, const json& j, const std::string& ptr, GameObject* base) {
        if (!j.is_array()) {
            problem(ptr, "expected an array of objects, got " + describeJson(j));
            return;
        }
        for (size_t i = 0; i < j.size(); ++i)
            entry(j[i], ptr + "/" + std::to_string(i), &go.transform(), base);
    }

    // Adds the components in the order in which the JSON object lists its keys. A type that is
    // refused is reported and skipped, and the rest are still added.
    void components(GameObject& go, const json& j, const std::string& ptr, GameObject* base) {
        if (!j.is_object()) {
            problem(ptr, "expected an object {\"Type\": {fields}}, got " + describeJson(j));
            return;
        }
        auto& registry = ComponentRegistry::instance();
        for (auto& kv : j.items()) {
            const std::string& type = kv.key();
            const json& val = kv.value();
            const std::string p = ptr + "/" + jsonPointerToken(type);
            // Tested before the registry so that the message can point to the object's own keys,
            // whatever the registry holds.
            if (type == "Transform") {
                problem(p, "the transform is not a component here (expected position, rotation and scale on "
                           "the object)");
                continue;
            }
            if (!registry.contains(type)) {
                problem(p, "unknown component type '" + type + "' (expected a registered component type" +
                               suggestion(type, registry.typeNames()) + ")");
                continue;
            }
            // An array gives the object several components of one type, each with its index in the
            // pointer ("/components/Type/1"). An empty array adds none.
            if (val.is_array()) {
                for (size_t i = 0; i < val.size(); ++i)
                    component(go, type, val[i], p + "/" + std::to_string(i), base);
            } else
                component(go, type, val, p, base);
        }
    }

    void component(GameObject& go, const std::string& type, const json& j, const std::string& ptr,
                   GameObject* base) {
        if (!j.is_object()) {
            problem(ptr, "expected an object of " + type + " fields, got " + describeJson(j));
            return;
        }
        // components() has already tested that the type is registered, so a null result is left
        // without a message of its own.
        auto c = ComponentRegistry::instance().create(type);
        if (!c) return;
        // From here on the object owns the component. The slots, and any reference queued while
        // reading them, point into it.
        Component& comp = go.addComponent(std::move(c));
        FieldCollector fields;
        comp.reflect(fields);
        readFields(fields.slots, type, j, ptr, base);
        // Listed even when a field was wrong, so that resolve() still checks the joint rules on
        // it.
        m_created.emplace_back(&comp, ptr);
    }

    // Stores each JSON field into the slot of the same name. It serves components and, through
    // value(), the structs nested in them. Slots the JSON does not mention keep their current
    // value.
    void readFields(const std::vector<FieldSlot>& slots, const std::string& owner, const json& j,
                    const std::string& ptr, GameObject* base) {
        for (auto& kv : j.items()) {
            const std::string& key = kv.key();
            const json& val = kv.value();
            const std::string p = ptr + "/" + jsonPointerToken(key);
            auto it =
                std::find_if(slots.begin(), slots.end(), [&](const FieldSlot& s) { return s.name == key; });
            if (it == slots.end()) {
                std::vector<std::string> names;
                for (auto& s : slots)
                    names.push_back(s.name);
                problem(p, "unknown field '" + key + "' of " + owner +
                               " (expected one of: " + joinNames(names) + ")" + suggestion(key, names));
                continue;
            }
            // The range is checked only when value() added no problem. Otherwise the slot may
            // still hold its former value, and a second message would describe a number that is
            // not in the document.
            const size_t before = m_problems;
            value(it->value, *it->type, val, p, base);
            if (m_problems == before) checkRange(*it, p);
        }
    }

    // A value read well but outside the range its component declares; a vector names its part.
    void checkRange(const FieldSlot& slot, const std::string& ptr) {
        // Content paths are strings and are checked on their own, apart from numeric ranges; an
        // empty path is accepted as it is.
        if (slot.contentPath && slot.type->kind == FieldKind::String) {
            const std::string& path = *static_cast<const std::string*>(slot.value);
            std::error_code ec;
            // This test has to come before the path is joined to the content folder, because
            // joining an absolute path drops the folder in front of it.
            if (!path.empty() && !isInsideContentPath(path))
                problem(ptr, "expected a path inside the content folder (relative, with no \"..\"), got \"" +
                                 path + "\"");
            else if (!path.empty() && std::filesystem::exists(contentDir() / path, ec))
                if (const std::string why = contentFileProblem(contentDir() / path); !why.empty())
                    problem(ptr, "\"" + path + "\": " + why);
        }
        if (!slot.ranged) return;
        // The value is spread into one to three floats so that numbers and vectors share the
        // comparison below.
        float parts[3];
        size_t n = 0;
        switch (slot.type->kind) {
        case FieldKind::Float:
            parts[n++] = *static_cast<const float*>(slot.value);
            break;
        case FieldKind::Int:
            parts[n++] = static_cast<float>(*static_cast<const int*>(slot.value));
            break;
        case FieldKind::Vec2: {
            const Vec2& v = *static_cast<const Vec2*>(slot.value);
            parts[n++] = v.x;
            parts[n++] = v.y;
            break;
        }
        case FieldKind::Vec3: {
            const Vec3& v = *static_cast<const Vec3*>(slot.value);
            parts[n++] = v.x;
            parts[n++] = v.y;
            parts[n++] = v.z;
            break;
        }
        // A range on any other kind of field has no effect.
        default:
            return;
        }
        for (size_t i = 0; i < n; ++i)
            if (!(parts[i] >= slot.min && parts[i] <= slot.max))
                problem(n > 1 ? ptr + "/" + std::to_string(i) : ptr,
                        "expected a number from " + numberText(slot.min) + " to " + numberText(slot.max) +
                            ", got " + numberText(parts[i]));
    }

    // "Child/Path:Type.field" or "Type.field" (on the instance root).
    void overrides(GameObject& root, const json& j, const std::string& ptr, GameObject* base) {
        // Changes fields of components the prefab already has. Each key is handled alone: a bad
        // one is reported and skipped, and the others still apply.
        if (!j.is_object()) {
            problem(ptr,
                    "expected an object {\"Type.field\": value, \"Child/Path:Type.field\": value}, got " +
                        describeJson(j));
            return;
        }
        for (auto& kv : j.items()) {
            const std::string& key = kv.key();
            const json& val = kv.value();
            const std::string p = ptr + "/" + jsonPointerToken(key);
            std::string path, rest = key;
            // Split at the last colon, so an object name may contain one: "A:B:Type.field" gives
            // the path "A:B" and the rest "Type.field". Without a colon the path stays empty and
            // means the instance root.
            if (auto colon = key.rfind(':'); colon != std::string::npos) {
                path = key.substr(0, colon);
                rest = key.substr(colon + 1);
            }
            // Split at the first dot, with text required on both sides, so ".field" and "Type."
            // are refused. "Type.a.b" would look for a field named "a.b".
            const auto dot = rest.find('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
                problem(p, "expected a key \"Type.field\" or \"Child/Path:Type.field\"");
                continue;
            }
            const std::string type = rest.substr(0, dot), fieldName = rest.substr(dot + 1);
            std::string error;
            GameObject* target = path.empty() ? &root : walk(root, path, error);
            if (!target) {
                problem(p, error);
                continue;
            }
            Component* comp = nullptr;
            // Takes the first component of the type; when an object carries several, the key has
            // no way to name a later one.
            for (auto& c : target->components())
                if (type == c->typeName()) {
                    comp = c.get();
                    break;
                }
            if (!comp) {
                problem(p, "'" + describePath(*target) + "' has no " + type +
                               " (expected a component of the prefab)");
                continue;
            }
            // Reflects the instance's live component, so the slots point at the very fields to be
            // changed and the template is not written through them.
            FieldCollector fields;
            comp->reflect(fields);
            auto it = std::find_if(fields.slots.begin(), fields.slots.end(),
                                   [&](const FieldSlot& s) { return s.name == fieldName; });
            if (it == fields.slots.end()) {
                std::vector<std::string> names;
                for (auto& s : fields.slots)
                    names.push_back(s.name);
                problem(p, "unknown field '" + fieldName + "' of " + type +
                               " (expected one of: " + joinNames(names) + ")" + suggestion(fieldName, names));
                continue;
            }
            // Same rule as in readFields(): no range check on a value that was not stored.
            const size_t before = m_problems;
            value(it->value, *it->type, val, p, base);
            if (m_problems == before) checkRange(*it, p);
            // Listed like a new component, because an override can also break what a joint's
            // fields must agree on.
            m_created.emplace_back(comp, ptr);
        }
    }

    // Stores one JSON value into the field at `v`. The field's kind decides both the accepted JSON
    // shape and the C++ type `v` is cast to, so a FieldType that does not match the real field
    // would write over foreign memory. Arrays and structs come back here for their parts;
    // references are only queued.
    void value(void* v, const FieldType& t, const json& j, const std::string& ptr, GameObject* base) {
        auto wrong = [&] { problem(ptr, "expected " + kindName(t) + ", got " + describeJson(j)); };
        switch (t.kind) {
        case FieldKind::Bool:
            if (j.is_boolean())
                *static_cast<bool*>(v) = j.get<bool>();
            else
                wrong();
            return;
        case FieldKind::Int:
            // The last test is for numbers above the signed 64-bit range: 18446744073709551615
            // read as long long becomes -1 and would pass the first two. A number written as 1.0
            // is refused, since the parser keeps it as a float.
            if (j.is_number_integer() && j.get<long long>() >= std::numeric_limits<int>::min() &&
                j.get<long long>() <= std::numeric_limits<int>::max() &&
                !(j.is_number_unsigned() &&
                  j.get<unsigned long long>() > uint64_t(std::numeric_limits<int>::max())))
                *static_cast<int*>(v) = j.get<int>();
            else
                wrong();
            return;
        case FieldKind::Float:
            // 3.4e38 lies just under the largest float, about 3.4028e38, so the narrowing below
            // cannot overflow. Integers are accepted as well.
            if (j.is_number() && std::isfinite(j.get<double>()) && std::fabs(j.get<double>()) <= 3.4e38)
                *static_cast<float*>(v) = j.get<float>();
            else
                wrong();
            return;
        case FieldKind::String:
            if (j.is_string())
                *static_cast<std::string*>(v) = j.get<std::string>();
            else
                wrong();
            return;
        case FieldKind::Vec2: {
            float f[2];
            if (readFloats(j, 2, 2, f))
                *static_cast<Vec2*>(v) = {f[0], f[1]};
            else
                vectorProblem(ptr, j, 2, 2, kindName(t));
            return;
        }
        case FieldKind::Vec3: {
            // z starts at 0 and stays so when only two numbers are given.
            float f[3] = {0, 0, 0};
            if (readFloats(j, 2, 3, f))
                *static_cast<Vec3*>(v) = {f[0], f[1], f[2]};
            else
                vectorProblem(ptr, j, 2, 3, kindName(t));
            return;
        }
        case FieldKind::Color:
        case FieldKind::Color32: {
            uint8_t b[4];
            // On failure `b` may be half filled, so the field is written only after the whole text
            // has parsed.
            if (!j.is_string() || !parseColour(j.get<std::string>(), b)) return wrong();
            // Both kinds share the parsing; the float colour is made from the same four bytes.
            if (t.kind == FieldKind::Color32)
                *static_cast<Color32*>(v) = {b[0], b[1], b[2], b[3]};
            else
                *static_cast<Color*>(v) = Color32{b[0], b[1], b[2], b[3]}.toColor();
            return;
        }
        case FieldKind::Enum: {
            // Without the table of names or the setter there is nothing to match against, so any
            // value is refused.
            if (!t.enumInfo || !t.setEnum) return wrong();
            std::vector<std::string> names;
            for (auto& [n, val] : t.enumInfo->values)
                names.push_back(n);
            if (!j.is_string()) {
                problem(ptr, "expected one of: " + joinNames(names) + ", got " + describeJson(j));
                return;
            }
            for (auto& [n, val] : t.enumInfo->values)
                if (n == j.get<std::string>()) {
                    // Stored through the type's own setter, as the width of the enum behind `v` is
                    // not known here. Names are compared exactly, including case.
                    t.setEnum(v, val);
                    return;
                }
            problem(ptr, "unknown value '" + j.get<std::string>() +
                             "' (expected one of: " + joinNames(names) + ")");
            return;
        }
        case FieldKind::Array: {
            if (!j.is_array() || !t.element || !t.arrayResize) return wrong();
            // The array gets its final size before any element is read. An element that is a
            // reference queues its own address for resolve(), and a later resize could leave that
            // address dangling. What the array held before is overwritten, not added to.
            t.arrayResize(v, j.size());
            for (size_t i = 0; i < j.size(); ++i)
                value(t.arrayAt(v, i), *t.element, j[i], ptr + "/" + std::to_string(i), base);
            return;
        }
        case FieldKind::Ref: {
            // null clears the reference at once and needs no second pass, so an instance can use
            // it to undo a reference its prefab set.
            if (j.is_null()) {
                t.setHandle(v, ObjectHandle{});
                return;
            }
            // The tests run in this order so that the text is read only from a string and its
            // first character only when there is one.
            if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '@')
                return wrong();
            // `&t` is the address of the type description, not of the slot, which is gone when its
            // collector goes out of scope. The description must therefore live until resolve().
            m_refs.push_back({ptr, j.get<std::string>(), v, &t, base});
            return;
        }
        case FieldKind::Asset:
            asset(v, t, j, ptr);
            return;
        case FieldKind::Event:
            event(*static_cast<Event*>(v), j, ptr, base);
            return;
        case FieldKind::Struct: {
            if (!j.is_object() || !t.reflectStruct) return wrong();
            // The struct lists its own fields, which are then read by the same rules as a
            // component's, with unknown names and ranges checked at every level.
            FieldCollector fields;
            t.reflectStruct(v, fields);
            readFields(fields.slots, "this entry", j, ptr, base);
            return;
        }
        }
    }

    void asset(void* v, const FieldType& t, const json& j, const std::string& ptr) {
        const std::string typeName = readableTypeName(t.typeName);
        // Both functions are needed: one stores the name, the other is used below to see whether
        // it was accepted.
        if (!t.setAssetName || !t.getAssetName) {
            problem(ptr, typeName + " fields cannot be set from content");
            return;
        }
        // null is stored as an empty name, which clears the field.
        if (j.is_null()) {
            t.setAssetName(v, "");
            return;
        }
        if (!j.is_string()) {
            problem(ptr, "expected " + kindName(t) + " or null, got " + describeJson(j));
            return;
        }
        const std::string name = j.get<std::string>();
        // A prefab named in a field is loaded now, so that a broken template is reported together
        // with the document that uses it. An empty name skips the load.
        if (typeName == "Prefab" && !name.empty()) {
            ContentProblems nested;
            auto res = PrefabLibrary::instance().get(PrefabLibrary::Kind::Prefab, name, &nested);
            m_out.append(nested);
            if (!res.root) {
                problem(ptr, res.error);
                return;
            }
        }
        // The field itself tells whether the name is known: it is set and read back, and any
        // difference counts as unknown. The field has been written by then, even when a problem is
        // reported.
        t.setAssetName(v, name);
        if (t.getAssetName(v) != name)
            problem(ptr, "unknown " + typeName + " '" + name + "' (expected a known " + typeName + " name)");
    }

    // Reads an event's bindings and checks all that can be known without the target object: the
    // form of the text, the component type, its handler and the argument. The targets are left to
    // resolveEvent(). A binding with a mistake is reported and left out, except that an unknown
    // extra key alone does not remove it.
    void event(Event& e, const json& j, const std::string& ptr, GameObject* base) {
        if (!j.is_array()) {
            problem(ptr,
                    "expected an array of bindings {\"target\": \"@...\", \"call\": \"Type.handler\"}, got " +
                        describeJson(j));
            return;
        }
        // The list replaces the old bindings, so an override on an instance drops those of the
        // prefab, and an empty array removes them all. A value that is no array returns above and
        // leaves them alone.
        e.bindings.clear();
        e.bindings.reserve(j.size());
        // Grows in step with `e.bindings`, so index i means the same binding in both. It can
        // differ from the place in the JSON: if entry 0 is refused and entry 1 is good, index 0
        // here holds the pointer ending in "/1/target".
        std::vector<std::pair<std::string, std::string>> targets; // pointer, text
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string p = ptr + "/" + std::to_string(i);
            const json& b = j[i];
            if (!b.is_object()) {
                problem(p, "expected a binding {\"target\": \"@...\", \"call\": \"Type.handler\"}, got " +
                               describeJson(b));
                continue;
            }
            for (auto& [key, val] : b.items())
                if (key != "target" && key != "call" && key != "arg")
                    problem(p + "/" + jsonPointerToken(key),
                            "unknown key '" + key + "' (expected one of: arg, call, target)");
            EventBinding binding;
            // Presence is tested before b["target"] is read, for the same reason as with "prefab",
            // and the type and length before its first character.
            if (!b.contains("target") || !b["target"].is_string() || b["target"].get<std::string>().empty() ||
                b["target"].get<std::string>()[0] != '@') {
                problem(p + "/target",
                        "expected the target object \"@Path/To/Object\", got " +
                            (b.contains("target") ? describeJson(b["target"]) : std::string("nothing")));
                continue;
            }
            if (!b.contains("call") || !b["call"].is_string()) {
                problem(p + "/call",
                        "expected \"Type.handler\", got " +
                            (b.contains("call") ? describeJson(b["call"]) : std::string("nothing")));
                continue;
            }
            const std::string call = b["call"].get<std::string>();
            const auto dot = call.find('.');
            // The dot needs text on both sides: "Type." and ".handler" are refused along with a
            // text that has no dot.
            if (dot == std::string::npos || dot == 0 || dot + 1 == call.size()) {
                problem(p + "/call", "expected \"Type.handler\", got \"" + call + "\"");
                continue;
            }
            binding.component = call.substr(0, dot);
            binding.handler = call.substr(dot + 1);
            // A component made only to ask for its handlers. It is never attached to an object and
            // is destroyed at the end of this pass of the loop.
            auto proto = ComponentRegistry::instance().create(binding.component);
            if (!proto) {
                problem(p + "/call",
                        "unknown component type '" + binding.component +
                            "' (expected a registered component type" +
                            suggestion(binding.component, ComponentRegistry::instance().typeNames()) + ")");
                continue;
            }
            HandlerCollector hs;
            proto->reflect(hs);
            auto h = std::find_if(hs.handlers.begin(), hs.handlers.end(),
                                  [&](const Handler& x) { return x.name == binding.handler; });
            if (h == hs.handlers.end()) {
                std::vector<std::string> names;
                for (auto& x : hs.handlers)
                    names.push_back(x.name);
                problem(p + "/call", binding.component + " has no handler '" + binding.handler +
                                         "' (expected one of: " + joinNames(names) + ")" +
                                         suggestion(binding.handler, names));
                continue;
            }
            // The argument kind comes from the handler and not from the JSON, so the binding
            // records what the handler expects to be given.
            binding.kind = h->arg;
            if (!argument(binding, h->arg, b, p)) continue;
            // Both lists are extended only here, after the last test that can skip the entry; a
            // `continue` between the two calls would shift every later target.
            targets.emplace_back(p + "/target", b["target"].get<std::string>());
            e.bindings.push_back(std::move(binding));
        }
        // The addresses are taken only now that the vector has its final size. From here until
        // resolve() the event's bindings must not be added to or removed.
        for (size_t i = 0; i < e.bindings.size(); ++i)
            m_events.push_back({targets[i].first, targets[i].second, &e.bindings[i], base});
    }

    // Reads "arg" as the handler's kind demands and returns false, with a problem recorded, when
    // it does not fit. The pointer names "/arg" when the key is there, otherwise the binding that
    // lacks it.
    bool argument(EventBinding& binding, HandlerArg kind, const json& b, const std::string& p) {
        const std::string call = binding.component + "." + binding.handler;
        const bool has = b.contains("arg");
        // A reference has to refer to something and a missing key must not be indexed, so `b`
        // takes the place of the absent argument.
        const json& a = has ? b["arg"] : b; // unused unless `has`
        switch (kind) {
        case HandlerArg::None:
            // An argument for a handler that takes none is refused rather than ignored, so a
            // mistaken handler name or a leftover value shows up.
            if (has) {
                problem(p + "/arg", call + " takes no argument (expected no \"arg\")");
                return false;
            }
            return true;
        case HandlerArg::Int:
            if (has && a.is_number_integer() && a.get<long long>() >= std::numeric_limits<int>::min() &&
                a.get<long long>() <= std::numeric_limits<int>::max()) {
                binding.arg.i = a.get<int>();
                return true;
            }
            problem(p + (has ? "/arg" : ""), call + " takes an int argument (expected \"arg\": an int" +
                                                 (has ? ", got " + describeJson(a) : std::string()) + ")");
            return false;
        case HandlerArg::Float:
            // Any JSON number will do, so an argument written as 3 arrives as 3.0.
            if (has && a.is_number()) {
                binding.arg.f = a.get<float>();
                return true;
            }
            problem(p + (has ? "/arg" : ""), call + " takes a float argument (expected \"arg\": a number" +
                                                 (has ? ", got " + describeJson(a) : std::string()) + ")");
            return false;
        case HandlerArg::String:
            if (has && a.is_string()) {
                binding.arg.s = a.get<std::string>();
                return true;
            }
            problem(p + (has ? "/arg" : ""), call + " takes a string argument (expected \"arg\": a string" +
                                                 (has ? ", got " + describeJson(a) : std::string()) + ")");
            return false;
        }
        return false;
    }

    // ---- references ----

    static std::string describePath(const GameObject& go) {
        // Climbs to the top and puts each ancestor in front, giving for instance "Root/Arm/Hand".
        // The result is for messages only; names in it need not be unique.
        std::string out = go.name();
        for (const Transform* t = go.transform().parent(); t; t = t->parent())
            out = t->gameObject().name() + "/" + out;
        return out;
    }

    // Walks "A/B/C" down from `from`; every step must name exactly one child.
    GameObject* walk(GameObject& from, const std::string& path, std::string& error) const {
        GameObject* cur = &from;
        size_t start = 0;
        // For "A/B" the first pass takes "A" and sets start to 2, the second takes "B" and leaves
        // by the break. With `<=`, a path ending in a slash gets one more pass with an empty name,
        // so "A/" is not silently taken for "A".
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string name =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            GameObject* next = nullptr;
            int count = 0;
            for (Transform* ch : cur->transform().children())
                if (ch->gameObject().name() == name) {
                    // Keeps counting after the first match, because the message tells how many
                    // children share the name.
                    if (!next) next = &ch->gameObject();
                    ++count;
                }
            if (count == 0) {
                error = "no object '" + name + "' under '" + describePath(*cur) +
                        "' (expected a child of that name)";
                return nullptr;
            }
            if (count > 1) {
                error = "'" + name + "' is not unique under '" + describePath(*cur) + "' (" +
                        std::to_string(count) +
                        " children share the name; expected one, a path must name a single object)";
                return nullptr;
            }
            cur = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return cur;
    }

    // Turns a reference text into an object. "@" alone is the base itself, "@A/B" is walked down
    // from the base, and "@/Root/A" starts at the scene's top-level objects. On failure the result
    // is null and `error` says why. Callers guarantee the leading '@' and a base that is not null.
    GameObject* lookup(const std::string& text, GameObject* base, std::string& error) const {
        const std::string path = text.substr(1); // after '@'
        if (path.empty()) return base;
        if (path[0] != '/') return walk(*base, path, error);
        // A prefab is built by itself and placed in scenes later, so at this point there are no
        // scene objects such a path could name.
        if (m_isPrefab) {
            error = "scene paths (\"@/...\") cannot be used in a prefab (expected \"@Path\" from the prefab "
                    "root)";
            return nullptr;
        }
        const std::string rest = path.substr(1);
        // Without a second slash find() gives npos and substr() takes the whole rest.
        // "@/Arena/Door" yields first "Arena", and "Door" is walked from there.
        const std::string first = rest.substr(0, rest.find('/'));
        GameObject* root = nullptr;
        int count = 0;
        // Top-level objects have no parent whose children walk() could search, so the first step
        // is matched here by the same rule of exactly one.
        for (GameObject* r : m_scene.rootObjects())
            if (r->name() == first) {
                if (!root) root = r;
                ++count;
            }
        if (count == 0) {
            error = "no root object '" + first + "' in the scene (expected a top-level object of that name)";
            return nullptr;
        }
        if (count > 1) {
            error = "root object '" + first + "' is not unique in the scene (" + std::to_string(count) +
                    " share the name; expected one, a path must name a single object)";
            return nullptr;
        }
        const auto slash = rest.find('/');
        return slash == std::string::npos ? root : walk(*root, rest.substr(slash + 1), error);
    }

    // Finds the object a queued reference names and stores its handle in the field. When that
    // fails, the problem is recorded and the field is left as it was.
    void resolveRef(const PendingRef& r) {
        std::string error;
        GameObject* go = lookup(r.text, r.base, error);
        if (!go) {
            problem(r.pointer, "dangling reference " + r.text + ": " + error);
            return;
        }
        // A type with findOn wants something that sits on the object, such as a component, and
        // gets it from there; without findOn the object itself is the target.
        Object* target = r.type->findOn ? r.type->findOn(*go) : go;
        if (!target) {
            problem(r.pointer, "'" + describePath(*go) + "' has no " + readableTypeName(r.type->typeName) +
                                   " (expected the reference " + r.text + " to name an object that has one)");
            return;
        }
        r.type->setHandle(r.value, target->handle());
    }

    // Gives a queued binding its target. event() has already checked that the component type has
    // the handler; what remains is that this particular object carries such a component.
    void resolveEvent(const PendingEvent& e) {
        std::string error;
        GameObject* go = lookup(e.text, e.base, error);
        if (!go) {
            problem(e.pointer, "dangling reference " + e.text + ": " + error);
            return;
        }
        bool has = false;
        for (auto& c : go->components())
            has = has || e.binding->component == c->typeName();
        if (!has) {
            problem(e.pointer, "'" + describePath(*go) + "' has no " + e.binding->component +
                                   " (expected the target of " + e.binding->component + "." +
                                   e.binding->handler + " to carry it)");
            return;
        }
        e.binding->target = Ref<GameObject>(go);
    }

    // Goes in front of each problem this document reports, as its file part.
    std::string m_label;
    Scene& m_scene;
    ContentProblems& m_out;
    bool m_isPrefab;
    // A reference and not a copy, so the settings have to outlive the Builder.
    const PhysicsSettingsFile& m_settings;
    // Problems of this document alone; callers compare it before and after a call to see whether
    // that call failed.
    size_t m_problems = 0;
    // This list and the next are filled during the first pass and worked through in resolve().
    // Their addresses point into the scene's components, so none of these may be removed in
    // between.
    std::vector<PendingRef> m_refs;
    std::vector<PendingEvent> m_events;
    std::vector<std::pair<Component*, std::string>> m_created; ///< components set from this document
    bool m_tooMany = false;
};

} // namespace

// Converts the document to the JSON type used here and hands it on. The explicit json(doc) makes
// the call choose the overload below instead of this one again.
GameObject* buildPrefabDocument(const nlohmann::json& doc, const std::string& label, Scene& scene,
                                ContentProblems& problems) {
    return buildPrefabDocument(json(doc), label, scene, problems);
}

bool buildSceneDocument(const nlohmann::json& doc, const std::string& label, Scene& scene,
                        ContentProblems& problems) {
    return buildSceneDocument(json(doc), label, scene, problems);
}

GameObject* buildPrefabDocument(const json& doc, const std::string& label, Scene& scene,
                                ContentProblems& problems) {
    // The caller's list may already hold problems of other files, so success is measured by growth
    // and not by an empty list.
    const size_t before = problems.size();
    Builder b(label, scene, problems, true);
    // The root has an empty pointer, so its keys are reported as "/name" and not below some other
    // element.
    GameObject* root = b.entry(doc, "", nullptr, nullptr);
    b.resolve();
    // Any problem, including one appended from a nested prefab, turns the result into null, even
    // though the root may exist. The objects made so far stay in `scene`, which owns them, so the
    // caller has to discard that scene.
    return problems.size() == before ? root : nullptr;
}

bool buildSceneDocument(const json& doc, const std::string& label, Scene& scene, ContentProblems& problems) {
    // Taken before the first check, so an unknown top-level key also makes the result false,
    // although the objects are still built and checked.
    const size_t before = problems.size();
    Builder b(label, scene, problems, false);
    if (!doc.is_object()) {
        problems.add(label, "", "expected a scene {\"objects\": [...]}, got " + describeJson(doc));
        return false;
    }
    for (auto& [key, val] : doc.items())
        if (key != "objects")
            problems.add(label, "/" + jsonPointerToken(key), "unknown key '" + key + "' (expected: objects)");
    // Without the array there is nothing to build, so the function returns before resolve().
    if (!doc.contains("objects") || !doc["objects"].is_array()) {
        problems.add(label, "/objects",
                     "expected an array of objects, got " +
                         (doc.contains("objects") ? describeJson(doc["objects"]) : std::string("nothing")));
        return false;
    }
    const json& objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        // A first SIGINT or SIGTERM stops a long load between objects: the scene is not loaded
        // and the run shuts down as it would after a frame, with the settings written.
        if (InterruptGuard::requested()) {
            log::info("{}: loading stopped at object {} of {} by signal {}", label, i, objects.size(),
                      InterruptGuard::signalNumber());
            // Returns false without adding a problem, so a caller must not take false to mean that
            // the list has an entry. References queued so far stay unresolved and the scene is
            // only partly built.
            return false;
        }
        // A null parent and a null base make each element a top-level object with itself as the
        // start of its "@Path" references. The returned object is not needed, since failures are
        // seen in the problem list.
        b.entry(objects[i], "/objects/" + std::to_string(i), nullptr, nullptr);
    }
    // Only now do all top-level objects exist, so "@/Root" may name one that stands later in the
    // array than the object using it.
    b.resolve();
    return problems.size() == before;
}

} // namespace engine
