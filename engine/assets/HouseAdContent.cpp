/*
 * Turns the house advert JSON into settings and creatives, and flattens prefabs into plain lists
 * of coloured shapes for the advert pictures. Loading and checking share one parser: a Reader
 * walks the document, and a picture item that names a prefab goes through prefabPicture, which
 * loads it, finds an optional tint on its root and gathers the shapes of its object tree. Bad
 * input does not stop the parse. It adds a line with a JSON pointer to the shared ContentProblems,
 * and the value keeps its default, is clamped, or its item is left out, so callers get a usable
 * result along with the problems.
 */
#include "engine/assets/HouseAdContent.h"

#include "engine/assets/PrefabLibrary.h"
#include "engine/core/ContentDir.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {
namespace {

using json = ContentJson;

// "#rrggbb" or "#rrggbbaa".
bool parseColor(const json& j, Color& out) {
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    // The length test comes first, so s[0] and the digit pairs below are in bounds, and an empty
    // string is refused here.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha starts at 255, so the short form without an alpha pair comes out opaque.
    uint8_t b[4] = {0, 0, 0, 255};
    // Each pass reads one pair of hex digits: "#ff8000" has 7 characters, so i runs 0 to 2 and
    // gives 255, 128, 0 with alpha left at 255. The 9 character form runs once more and overwrites
    // alpha.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int v = 0;
        for (char ch : {s[1 + i * 2], s[2 + i * 2]}) {
            int d = ch >= '0' && ch <= '9'   ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        b[i] = static_cast<uint8_t>(v);
    }
    // Written only after every digit has passed, so on failure the caller's colour keeps its
    // default.
    out = Color32{b[0], b[1], b[2], b[3]}.toColor();
    return true;
}

bool parseVec2(const json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    const double x = j[0].get<double>(), y = j[1].get<double>();
    // Checked as doubles before narrowing to float. As in parseColor, out is untouched when the
    // value is refused.
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e6 || std::abs(y) > 1e6) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// Holds references to the label and the problem list, so both must outlive it. The helpers share
// one contract: a missing key is silently fine, and a value of the wrong type is reported and
// leaves the output as it was. The caller's initial value is therefore the default.
struct Reader {
    const std::string& label;
    ContentProblems& problems;

    // A number in [lo, hi]: out of range is reported and clamped; not a number keeps the default.
    void number(const json& obj, const char* key, float lo, float hi, float& value) {
        // The const operator[] of nlohmann::json must not be used with a missing key, so each
        // helper tests contains first.
        if (!obj.contains(key)) return;
        const json& j = obj[key];
        // The pointer is built from the document root, so this helper suits only top-level
        // settings. The helpers below take the pointer of their enclosing object instead.
        const std::string ptr = std::string("/") + key;
        const std::string range = "a number from " + fmt(lo) + " to " + fmt(hi);
        if (!j.is_number() || !std::isfinite(j.get<double>())) {
            problems.add(label, ptr,
                         "expected " + range + ", got " + describeJson(j) + " (using " + fmt(value) + ")");
            return;
        }
        // Compared as a double, so a huge number is clamped before it is narrowed. With a range of
        // 0 to 60, 75 is reported and becomes 60, while 12.5 passes unchanged.
        const double v = j.get<double>();
        if (v < lo || v > hi) {
            const float clamped =
                static_cast<float>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
            problems.add(label, ptr,
                         "expected " + range + ", got " + describeJson(j) + " (clamped to " + fmt(clamped) +
                             ")");
            value = clamped;
            return;
        }
        value = static_cast<float>(v);
    }
    // std::to_string writes six decimals, so trailing zeros are cut and then a bare point: 0.5
    // goes from "0.500000" to "0.5", and 60 from "60.000000" through "60." to "60".
    static std::string fmt(float v) {
        std::string s = std::to_string(v);
        while (s.size() > 1 && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    void text(const json& obj, const std::string& ptr, const char* key, std::string& out) {
        if (!obj.contains(key)) return;
        if (!obj[key].is_string()) {
            problems.add(label, ptr + "/" + key, "expected a string, got " + describeJson(obj[key]));
            return;
        }
        out = obj[key].get<std::string>();
    }
    void color(const json& obj, const std::string& ptr, const char* key, Color& out) {
        if (!obj.contains(key)) return;
        if (!parseColor(obj[key], out))
            problems.add(label, ptr + "/" + key,
                         "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + describeJson(obj[key]));
    }
    void vec2(const json& obj, const std::string& ptr, const char* key, Vec2& out) {
        if (!obj.contains(key)) return;
        if (!parseVec2(obj[key], out))
            problems.add(label, ptr + "/" + key,
                         "expected a vector [x, y] of finite numbers, got " + describeJson(obj[key]));
    }
    void scalar(const json& obj, const std::string& ptr, const char* key, float& out) {
        if (!obj.contains(key)) return;
        const json& j = obj[key];
        if (!j.is_number() || !std::isfinite(j.get<double>()) || std::abs(j.get<double>()) > 1e6) {
            problems.add(label, ptr + "/" + key, "expected a finite number, got " + describeJson(j));
            return;
        }
        out = j.get<float>();
    }

    // Appends the shapes of one item to out: any number for a prefab, one for a plain shape, none
    // when the item is unusable. Items append in document order, so sortingOrder sorts shapes
    // within one prefab but not across items. When both keys are present, "prefab" wins and
    // "shape" is not read.
    void pictureItem(const json& item, const std::string& ptr, std::vector<PictureShape>& out) {
        if (!item.is_object()) {
            problems.add(label, ptr,
                         "expected a picture item (an object with \"prefab\" or \"shape\"), got " +
                             describeJson(item));
            return;
        }
        if (item.contains("prefab")) {
            std::string prefab, tintFrom, keepTag;
            text(item, ptr, "prefab", prefab);
            text(item, ptr, "tintFrom", tintFrom);
            text(item, ptr, "keepTag", keepTag);
            Vec2 at{};
            float scale = 1;
            vec2(item, ptr, "at", at);
            scalar(item, ptr, "scale", scale);
            // The type is tested before get<bool>, which throws on a non-boolean. A wrong type
            // counts as not flipped and is reported next.
            bool flip = item.contains("flipX") && item["flipX"].is_boolean() && item["flipX"].get<bool>();
            if (item.contains("flipX") && !item["flipX"].is_boolean())
                problems.add(label, ptr + "/flipX",
                             "expected true or false, got " + describeJson(item["flipX"]));
            if (prefab.empty()) {
                problems.add(label, ptr + "/prefab", "expected a prefab name");
                return;
            }
            // Tested before loading so that the message can name the file that was expected.
            if (!PrefabLibrary::exists(PrefabLibrary::Kind::Prefab, prefab)) {
                problems.add(label, ptr + "/prefab",
                             "no prefab \"" + prefab + "\" (expected a file " +
                                 PrefabLibrary::labelOf(PrefabLibrary::Kind::Prefab, prefab) + ")");
                return;
            }
            std::string error;
            std::vector<PictureShape> shapes = prefabPicture(prefab, tintFrom, keepTag, &error);
            if (!error.empty()) {
                // The problem is filed under a key chosen by how the message begins, so the tint
                // message in prefabPicture must keep starting with "tint". A failed tint still
                // returns the shapes in their own colours, and they are used; a failed load
                // returns none.
                problems.add(label, ptr + (error.rfind("tint", 0) == 0 ? "/tintFrom" : "/prefab"), error);
                if (shapes.empty()) return;
            }
            for (PictureShape& s : shapes) {
                // Mirroring comes before scaling and moving, so it turns about the prefab's root
                // and leaves "at" alone. With flipX, scale 0.5 and at [3, 0], a shape at (2, 1)
                // rotated by 30 goes to (-2, 1), then to (2, 0.5), with rotation -30 and half its
                // size.
                if (flip) {
                    s.center.x = -s.center.x;
                    s.rotation = -s.rotation;
                }
                s.center = {at.x + s.center.x * scale, at.y + s.center.y * scale};
                s.size = s.size * scale;
                s.cornerRadius *= scale;
                out.push_back(s);
            }
            return;
        }
        if (!item.contains("shape")) {
            problems.add(label, ptr, "expected \"prefab\" or \"shape\" in a picture item");
            return;
        }
        PictureShape s;
        const json& shape = item["shape"];
        bool known = false;
        // Names are matched against the enum's own table, which also supplies the list in the
        // message, so the two cannot drift apart.
        if (shape.is_string())
            for (const auto& [name, value] : enumInfo<SpriteShape>().values)
                if (name == shape.get<std::string>()) {
                    s.shape = static_cast<SpriteShape>(value);
                    known = true;
                }
        if (!known) {
            std::string names;
            for (const auto& [name, value] : enumInfo<SpriteShape>().values)
                names += (names.empty() ? "" : ", ") + name;
            problems.add(label, ptr + "/shape",
                         "expected a shape (" + names + "), got " + describeJson(shape));
            return;
        }
        // From here a bad field is reported and keeps the PictureShape default, and the shape is
        // still added. Only an unknown shape name drops the item.
        vec2(item, ptr, "center", s.center);
        vec2(item, ptr, "size", s.size);
        scalar(item, ptr, "rotation", s.rotation);
        scalar(item, ptr, "cornerRadius", s.cornerRadius);
        color(item, ptr, "color", s.color);
        out.push_back(s);
    }

    HouseAdContent read(const json& doc) {
        HouseAdContent c;
        if (!doc.is_object()) {
            problems.add(label, "", "expected an object with the advert settings, got " + describeJson(doc));
            return c;
        }
        // Must name each top-level key read below, otherwise a valid setting would be reported as
        // unknown.
        static const char* known[] = {"fill",           "closeButtonDelay", "rewardedSeconds", "rewardedLinger",
                                      "interstitialGap", "roundsBetween",   "creatives"};
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (std::find_if(std::begin(known), std::end(known),
                             [&](const char* k) { return it.key() == k; }) == std::end(known))
                problems.add(label, "/" + jsonPointerToken(it.key()),
                             "unknown setting (expected fill, "
                             "closeButtonDelay, rewardedSeconds, "
                             "rewardedLinger, interstitialGap, roundsBetween or creatives)");
        number(doc, "fill", 0.f, 1.f, c.settings.fill);
        number(doc, "closeButtonDelay", 0.f, 60.f, c.settings.closeButtonDelay);
        number(doc, "rewardedSeconds", 0.f, 600.f, c.settings.rewardedSeconds);
        number(doc, "rewardedLinger", 0.f, 60.f, c.settings.rewardedLinger);
        number(doc, "interstitialGap", 0.f, 3600.f, c.settings.interstitialGap);
        if (doc.contains("roundsBetween")) {
            const json& j = doc["roundsBetween"];
            // Unlike number(), an out of range value keeps the default instead of being clamped,
            // and 3.0 is refused because it parses as a float. An unsigned value too large for
            // long long turns negative in the conversion and fails the first range test.
            if (!j.is_number_integer() || j.get<long long>() < 0 || j.get<long long>() > 100)
                problems.add(label, "/roundsBetween",
                             "expected a whole number from 0 to 100, got " + describeJson(j) + " (using " +
                                 std::to_string(c.settings.roundsBetween) + ")");
            else
                c.settings.roundsBetween = static_cast<int>(j.get<long long>());
        }
        if (!doc.contains("creatives")) return c;
        const json& list = doc["creatives"];
        if (!list.is_array()) {
            problems.add(label, "/creatives", "expected an array of adverts, got " + describeJson(list));
            return c;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            // Pointers use the index in the document. It can differ from the index in c.creatives,
            // because entries that are not objects are skipped.
            const std::string ptr = "/creatives/" + std::to_string(i);
            const json& e = list[i];
            if (!e.is_object()) {
                problems.add(label, ptr, "expected an advert (an object), got " + describeJson(e));
                continue;
            }
            HouseAdCreative ad;
            text(e, ptr, "headline", ad.headline);
            text(e, ptr, "body", ad.body);
            text(e, ptr, "button", ad.button);
            color(e, ptr, "background", ad.background);
            color(e, ptr, "accent", ad.accent);
            text(e, ptr, "needs", ad.needs);
            // A missing, mistyped or empty headline all end up here. The advert is reported but
            // still added below.
            if (ad.headline.empty())
                problems.add(label, ptr + "/headline", "expected a headline (a non-empty string)");
            if (e.contains("picture")) {
                const json& pic = e["picture"];
                if (!pic.is_array())
                    problems.add(label, ptr + "/picture",
                                 "expected an array of picture items, got " + describeJson(pic));
                else
                    for (size_t k = 0; k < pic.size(); ++k)
                        pictureItem(pic[k], ptr + "/picture/" + std::to_string(k), ad.picture);
            }
            c.creatives.push_back(std::move(ad));
        }
        return c;
    }
};

// Finds a colour field by name among a component's fields.
class ColorField final : public Fields {
public:
    // Keeps only a view of the name, so the string passed in must outlive the finder.
    explicit ColorField(std::string_view name) : m_name(name) {}
    void field(std::string_view name, void* value, const FieldType& type) override {
        // The first colour field with this name wins. A field of the same name but another kind
        // does not set found, and color means nothing until found is true.
        if (name != m_name || found) return;
        // value is untyped, so the kind decides which cast is valid. Both kinds end up as a Color.
        if (type.kind == FieldKind::Color) {
            color = *static_cast<Color*>(value);
            found = true;
        } else if (type.kind == FieldKind::Color32) {
            color = static_cast<Color32*>(value)->toColor();
            found = true;
        }
    }
    bool found = false;
    Color color;

private:
    std::string_view m_name;
};

// Walks the tree depth first, parent before children, and pairs each shape with its sortingOrder
// for the caller to sort. tint may be null for no tint.
void flatten(const GameObject& go, const Transform& root, const std::string& keepTag, const Color* tint,
             std::vector<std::pair<int, PictureShape>>& out) {
    // An inactive object hides its whole subtree, since the walk returns before reaching the
    // children.
    if (!go.activeSelf()) return;
    // Only renderers without a sprite are drawn as shapes. An object that is skipped here still
    // has its children visited.
    if (const SpriteRenderer* sr = go.getComponent<SpriteRenderer>(); sr && !sr->sprite) {
        const Vec3 p = go.transform().position(), r0 = root.position();
        PictureShape s;
        s.shape = sr->shape;
        // Relative to the root: with the root at (10, 5), a part at (11, 7) gets the centre (1,
        // 2).
        s.center = {p.x - r0.x, p.y - r0.y};
        s.size = sr->worldSize();
        s.rotation = go.transform().rotation() - root.rotation();
        s.cornerRadius = sr->cornerRadius;
        // Tested per object, so a kept part does not shield its children; they need the tag
        // themselves. An empty keepTag keeps nothing, even on untagged objects.
        const bool keep = !keepTag.empty() && go.tag() == keepTag;
        // The tint multiplies each channel, alpha included: red 0.5 under a tint of 0.8 becomes
        // 0.4, and a white part takes on the tint exactly.
        s.color = tint && !keep ? Color{sr->color.r * tint->r, sr->color.g * tint->g, sr->color.b * tint->b,
                                        sr->color.a * tint->a}
                                : sr->color;
        // Judged after tinting, so a tint with zero alpha drops every shape that is not kept.
        if (s.color.a > 0.f) out.emplace_back(sr->sortingOrder, s);
    }
    for (const Transform* child : go.transform().children())
        flatten(child->gameObject(), root, keepTag, tint, out);
}

} // namespace

// Returns the prefab's shapes around its root, lowest sortingOrder first. error may be null; it is
// written only on failure and not cleared on success, so pass an empty string to be able to test
// it afterwards.
std::vector<PictureShape> prefabPicture(const std::string& path, const std::string& tintFrom,
                                        const std::string& keepTag, std::string* error) {
    ContentProblems problems;
    PrefabLibrary::Result res = PrefabLibrary::instance().get(PrefabLibrary::Kind::Prefab, path, &problems);
    if (!res.root) {
        if (error) *error = res.error.empty() ? "prefab \"" + path + "\" could not be loaded" : res.error;
        return {};
    }
    Color tint;
    bool tinted = false;
    if (!tintFrom.empty()) {
        // Split at the first dot into component type and field name. Without a dot the whole text
        // is the type and the field name is empty.
        const auto dot = tintFrom.find('.');
        const std::string type = tintFrom.substr(0, dot);
        const std::string field = dot == std::string::npos ? std::string{} : tintFrom.substr(dot + 1);
        // Only components on the root are searched. The loop does not stop at a match, so with
        // several components of that type the last one that has the field decides.
        for (const auto& c : res.root->components()) {
            if (type != c->typeName()) continue;
            ColorField finder(field);
            c->reflect(finder);
            if (finder.found) {
                tint = finder.color;
                tinted = true;
            }
        }
        if (!tinted && error)
            *error = "tint \"" + tintFrom +
                     "\" is not a colour field of a component on the root of prefab \"" + path +
                     "\" (expected \"Component.field\")";
    }
    std::vector<std::pair<int, PictureShape>> shapes;
    flatten(*res.root, res.root->transform(), keepTag, tinted ? &tint : nullptr, shapes);
    // A stable sort keeps shapes of equal sortingOrder in tree order, parent before child, so the
    // result is the same on each run.
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PictureShape> out;
    out.reserve(shapes.size());
    for (auto& [order, s] : shapes)
        out.push_back(s);
    return out;
}

HouseAdContent parseHouseAdContent(const ContentJson& doc, const std::string& label,
                                   ContentProblems& problems) {
    Reader r{label, problems};
    return r.read(doc);
}

// Missing file, unreadable JSON and bad values all lead to a usable result: what could not be read
// stays at its default, and each problem is logged as a warning.
HouseAdContent loadHouseAdContent() {
    const std::filesystem::path file = contentDir() / kHouseAdFile;
    std::error_code ec;
    // The error_code overload does not throw. If the check itself fails, it returns false and the
    // file counts as missing.
    if (!std::filesystem::exists(file, ec)) {
        log::info("No {} in the content folder: house adverts use their default settings", kHouseAdFile);
        return {};
    }
    ContentProblems problems;
    HouseAdContent c;
    if (auto doc = readJsonFile(file, kHouseAdFile, problems))
        c = parseHouseAdContent(*doc, kHouseAdFile, problems);
    for (const std::string& line : problems.lines())
        log::warn("House adverts: {}", line);
    return c;
}

// Runs the same parse as loading, so both report the same problems, but discards the content and
// leaves the reporting to the caller. The file is optional, so its absence is not a problem.
void checkHouseAdContent(ContentProblems& problems) {
    const std::filesystem::path file = contentDir() / kHouseAdFile;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    if (auto doc = readJsonFile(file, kHouseAdFile, problems))
        parseHouseAdContent(*doc, kHouseAdFile, problems);
}

} // namespace engine
