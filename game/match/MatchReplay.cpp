/*
 * Turns the state that shapes a match into a replay header, and plays a replay back under that
 * header. headerFor writes the state as pairs of key and text, and applyPlaySettings parses the
 * same keys, so a setting added to one needs its counterpart in the other. playBack runs the file
 * through runMatch and uses differences to decide whether the result may count as verified.
 */
#include "game/match/MatchReplay.h"

#include "engine/core/ContentDir.h"
#include "engine/replay/ReplayAdService.h"
#include "engine/replay/ReplayPlayer.h"
#include "game/services/AdsManager.h"
#include "engine/storage/SettingsStore.h"
#include "game/state/BadLogic.h"
#include "game/state/RAMMode.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <map>

namespace MatchReplay {
namespace {

// Stored whole numbers that change how a match plays.
constexpr const char* kStoredInts[] = {"BOOSTER_HEALTH", "BOOSTER_STRENGH", "BOOSTER_KILL", "KEYUSECHARECTOR",
                                       "FirstTimePlayGame"};

// A float as the decimal number of its bits, so it comes back exactly on every build.
std::string floatText(float v) { return std::to_string(engine::replay::bitCast<uint32_t>(v)); }

// The reverse of floatText: "1065353216" holds the bits of 1.0. The whole text has to be digits,
// and bits that form an infinity or a NaN are refused.
bool parseFloat(const std::string& s, float& out) {
    uint32_t bits = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), bits);
    if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) return false;
    out = engine::replay::bitCast<float>(bits);
    return std::isfinite(out);
}

// Succeeds only when the number fills the whole text: "12" and "-5" pass, while "12a", "+12", an
// empty text and a value too large for an int fail.
bool parseInt(const std::string& s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size() && !s.empty();
}

} // namespace

// An empty `dir` is resolved to the current content folder before the lookup, so changing that
// folder leads to a new entry. Normalizing lets "a/./b" and "a/b" share one. Files changed after
// the first call do not change the answer during this run.
uint64_t contentHashOf(const std::filesystem::path& dir) {
    static std::map<std::string, uint64_t> known;
    const std::string key = (dir.empty() ? engine::contentDir() : dir).lexically_normal().string();
    auto it = known.find(key);
    if (it == known.end()) it = known.emplace(key, engine::replay::contentHash(key)).first;
    return it->second;
}

engine::replay::Header headerFor(const std::string& scene, uint64_t seed, const std::filesystem::path& contentDir) {
    engine::replay::Header h;
    h.build = engine::replay::buildIdentity();
    h.platform = engine::replay::platformIdentity();
    h.contentHash = contentHashOf(contentDir);
    h.scene = scene;
    h.seed = seed;
    h.settings = {
        {"RAMMode.nameMode", RAMMode::nameMode},
        {"RAMMode.nameLevel", RAMMode::nameLevel},
        {"RAMMode.nameUI", RAMMode::nameUI},
        {"RAMMode.keyModeNext", RAMMode::keyModeNext},
        {"RAMMode.maxlevel", std::to_string(RAMMode::maxlevel)},
        {"RAMMode.replay", RAMMode::replay ? "1" : "0"},
        {"RAMMode.replayLevel", RAMMode::replayLevel ? "1" : "0"},
        {"BadLogic.speedVelocity", floatText(BadLogic::speedVelocity)},
    };
    engine::SettingsStore& store = engine::SettingsStore::instance();
    // Only keys the store holds are written, so a value never set is left out of the header and
    // does not appear as a default.
    for (const char* key : kStoredInts)
        if (store.hasKey(key)) h.settings.emplace_back(std::string("stored.") + key, std::to_string(store.getInt(key)));
    return h;
}

// Applies the settings in the header's order and stops at the first bad value. Those before it
// stay applied, so after an error the state is partly that of the replay.
std::string applyPlaySettings(const engine::replay::Header& header) {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    for (const auto& setting : header.settings) {
        const std::string& key = setting.first;
        const std::string& value = setting.second; // a plain name: the lambda below reads it
        int n = 0;
        // Takes exactly "0" or "1"; any other text is an error and leaves the flag as it was.
        auto flag = [&](bool& out) {
            if (value != "0" && value != "1") return false;
            out = value == "1";
            return true;
        };
        bool ok = true;
        if (key == "RAMMode.nameMode") RAMMode::nameMode = value;
        else if (key == "RAMMode.nameLevel") RAMMode::nameLevel = value;
        else if (key == "RAMMode.nameUI") RAMMode::nameUI = value;
        else if (key == "RAMMode.keyModeNext") RAMMode::keyModeNext = value;
        else if (key == "RAMMode.maxlevel") ok = parseInt(value, RAMMode::maxlevel);
        else if (key == "RAMMode.replay") ok = flag(RAMMode::replay);
        else if (key == "RAMMode.replayLevel") ok = flag(RAMMode::replayLevel);
        else if (key == "BadLogic.speedVelocity") ok = parseFloat(value, BadLogic::speedVelocity);
        else if (key.starts_with("stored.")) {
            // Parsed into a local first, so a bad value never reaches the store. The 7 is the
            // length of "stored.": "stored.BOOSTER_KILL" sets BOOSTER_KILL.
            ok = parseInt(value, n);
            if (ok) store.setInt(key.substr(7), n);
        }
        // Anything else belongs to the tools that made the replay (their advert script).
        if (!ok) return fmt::format("the setting {} has the value \"{}\", which is not one it can take", key, value);
    }
    return {};
}

std::string differences(const engine::replay::Header& header, const std::filesystem::path& contentDir) {
    std::string out;
    // Puts "; " before every part but the first, so several differences read as one line.
    auto add = [&out](const std::string& s) { out += (out.empty() ? "" : "; ") + s; };
    if (header.build != engine::replay::buildIdentity())
        add(fmt::format("it was recorded by {}, this is {}", header.build, engine::replay::buildIdentity()));
    if (header.platform != engine::replay::platformIdentity())
        add(fmt::format("it was recorded on {}, this is {}", header.platform, engine::replay::platformIdentity()));
    if (header.contentHash != contentHashOf(contentDir))
        add("it was recorded with other content (the levels, fighters or tuning differ)");
    return out;
}

// `run` is a copy, so overwriting its scene, seed, player and recorder leaves the caller's options
// alone. The content folder and the other options are used as given.
MatchResult playBack(const engine::replay::File& file, MatchRunOptions run) {
    const engine::replay::Header& h = file.header;
    engine::ReplayPlayer player(file);
    // The adverts answer as they did in the recording; the service in use comes back afterwards.
    std::unique_ptr<engine::AdService> before = engine::takeAdService();
    // This service refers to `player`, so it must be replaced before the function returns and the
    // player is destroyed.
    engine::setAdService(std::make_unique<engine::ReplayAdService>(player));
    AdsManager::initialize();
    run.scene = h.scene;
    run.seed = h.seed;
    run.player = &player;
    run.recorder = nullptr;
    // The replay's policy wins when it is present and can be parsed; otherwise the one in `run`
    // stays.
    if (const auto policy = h.setting("sim.policy"); policy && parsePolicy(*policy)) run.policy = *parsePolicy(*policy);
    MatchResult result = runMatch(run);
    engine::setAdService(std::move(before));
    result.replayWarning = differences(h, run.contentDir);
    // A run that matched the recording still loses its verified mark when build, platform or
    // content differ.
    if (!result.replayWarning.empty()) result.verified = false;
    return result;
}

} // namespace MatchReplay
