#include "game/state/RAMMode.h"

void RAMMode::CreateClould(const std::vector<MODEINFO>& infos) {
    MODEINFOS = infos;
    CURMODEINFO = -1;
}

MODEINFO RAMMode::_MODEINFO(const std::string& key) {
    for (size_t i = 0; i < MODEINFOS.size(); ++i)
        if (MODEINFOS[i].keyMode == key) {
            CURMODEINFO = static_cast<int>(i);
            break;
        }
    if (CURMODEINFO >= 0 && CURMODEINFO < static_cast<int>(MODEINFOS.size()))
        return MODEINFOS[static_cast<size_t>(CURMODEINFO)];
    return {};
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
    CURMODEINFO = -1;
}
