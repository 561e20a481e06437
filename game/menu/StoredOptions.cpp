/*
 * Reads options from the settings store and repairs values that are out of range. A missing key
 * gives the caller's default and writes nothing, while a repair is stored and saved before
 * returning, so the next read takes the early return.
 */
#include "game/menu/StoredOptions.h"

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace StoredOptions {

int toggle(const std::string& key, int defaultValue) {
    engine::SettingsStore& s = engine::SettingsStore::instance();
    if (!s.hasKey(key)) return defaultValue;
    const int v = s.getInt(key, defaultValue);
    if (v == 0 || v == 1) return v;
    // By here v is neither 0 nor 1: 7 becomes 1 and -2 becomes 0.
    const int fixed = v > 1 ? 1 : 0;
    engine::log::warn("Settings: stored {} = {} is not 0 or 1; using {}", key, v, fixed);
    s.setInt(key, fixed);
    s.save();
    return fixed;
}

int toggle(const std::string& key) {
    return toggle(key, key == "MUSIC" || key == "SOUND" ? 1 : 0);
}

float clampedFloat(const std::string& key, float lo, float hi, float defaultValue) {
    engine::SettingsStore& s = engine::SettingsStore::instance();
    if (!s.hasKey(key)) return defaultValue;
    const float v = s.getFloat(key, defaultValue);
    if (v >= lo && v <= hi) return v;
    // NaN fails both comparisons above and std::clamp would hand it back unchanged, so the default
    // takes its place, itself clamped.
    const float fixed = std::isnan(v) ? std::clamp(defaultValue, lo, hi) : std::clamp(v, lo, hi);
    engine::log::warn("Settings: stored {} = {} is outside {}..{}; using {}", key, v, lo, hi, fixed);
    s.setFloat(key, fixed);
    s.save();
    return fixed;
}

} // namespace StoredOptions
