/*
 * Holds the mode catalogue and the current mode and level in static members, so the lookups and
 * whatever plays the level share one state. The catalogue has to be stored before either lookup,
 * since both search it and fall back to earlier or plain values when nothing matches.
 */
#include "game/state/RAMMode.h"

#include "engine/storage/SettingsStore.h"

#include <charconv>

void RAMMode::CreateClould(const std::vector<MODEINFO>& infos) {
    MODEINFOS = infos;
}

MODEINFO RAMMode::_MODEINFO(const std::string& key) {
    for (const MODEINFO& info : MODEINFOS)
        if (info.keyMode == key) {
            CURMODEINFO = info;
            break;
        }
    return CURMODEINFO.value_or(MODEINFO{});
}

void RAMMode::startedOnItsOwn(const std::string& scene) {
    const size_t cut = scene.rfind('_');
    int level = 0;
    const char* digits = cut == std::string::npos ? nullptr : scene.data() + cut + 1;
    const char* end = scene.data() + scene.size();
    // "Hazard_3" passes with level 3. "Hazard_3b" fails because parsing stops before the end, "_3"
    // because the mode part is empty, and "Hazard_0" because levels start at 1.
    const bool numbered = digits && cut > 0 && digits != end &&
                          std::from_chars(digits, end, level).ptr == end && level >= 1;
    nameMode = numbered ? scene.substr(0, cut) : scene;
    nameLevel = numbered ? std::to_string(level) : std::string();
    const MODEINFO* entry = nullptr;
    // With duplicate keys the last entry wins here, while _MODEINFO stops at the first.
    for (const MODEINFO& info : MODEINFOS)
        if (info.keyMode == nameMode) entry = &info;
    nameUI = entry && !entry->nameUI.empty() ? entry->nameUI : nameMode;
    maxlevel = entry ? entry->maxLevel : 0;
    keyModeNext = entry ? entry->keyNext : std::string();
    replayLevel = false;
    const int stored = engine::SettingsStore::instance().getInt(nameMode + nameLevel, 0);
    // A stored 4 means open but not won, so it is no replay.
    replay = stored >= 1 && stored <= 3;
}

void RAMMode::resetForTests() {
    nameMode = "Classic";
    nameLevel = "1";
    nameUI = "Classic";
    keyModeNext.clear();
    maxlevel = 0;
    replay = true;
    replayLevel = false;
    MODEINFOS.clear();
    CURMODEINFO.reset();
}
