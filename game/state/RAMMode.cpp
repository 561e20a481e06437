/*
 * Keeps a copy of the mode catalogue and searches it by key from the front, so the first of two
 * equal keys wins. Each hit is remembered and becomes the answer to later misses.
 */
#include "game/state/RAMMode.h"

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
