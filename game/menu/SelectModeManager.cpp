#include "game/menu/SelectModeManager.h"

#include "engine/core/ComponentRegistry.h"
#include "game/menu/ButtonMode.h"
#include "game/state/CoinManager.h"
#include "game/state/RAMMode.h"

#include <climits>

ENGINE_REGISTER_COMPONENT(SelectModeManager)

void SelectModeManager::reflect(engine::Fields& f) {
    f("bttnMode", bttnMode);
    f("modeINFO", modeINFO);
}

void SelectModeManager::awake() {
    if (!Instance) Instance = engine::Ref<SelectModeManager>(this);
    // Each mode is followed by the next one in the list; the last keeps the key it was given.
    // This runs before the catalogue is handed over, so the copy RAMMode keeps has the links too
    // (the level scenes move on to the next mode through it).
    for (size_t i = 0; i + 1 < modeINFO.size(); ++i)
        modeINFO[i].keyNext = modeINFO[i + 1].keyMode;
    RAMMode::CreateClould(modeINFO);
}

void SelectModeManager::start() {
    long long total = 0;
    for (size_t i = 0; i < bttnMode.size() && i < modeINFO.size(); ++i) {
        ButtonMode* b = bttnMode[i].get();
        if (!b) continue;
        b->_SETUP(modeINFO[i]);
        total += b->numStarActive;
    }
    CoinManager::totalStar = total > INT_MAX ? INT_MAX : static_cast<int>(total);
    CoinManager::UpTotalStar();
}

MODEINFO SelectModeManager::GetInfoMode(const std::string& key) const {
    for (size_t i = 0; i < bttnMode.size() && i < modeINFO.size(); ++i)
        if (modeINFO[i].keyMode == key) return modeINFO[i];
    // The buttons and the catalogue are the same length in a well-made scene; a list with no
    // buttons (a test or a tool) is still searched.
    if (bttnMode.empty())
        for (const MODEINFO& m : modeINFO)
            if (m.keyMode == key) return m;
    return MODEINFO{};
}

std::string SelectModeManager::GetKeyNextMode(const std::string& key) const {
    return GetInfoMode(key).keyNext;
}

bool SelectModeManager::hasMode(const std::string& key) const {
    for (const MODEINFO& m : modeINFO)
        if (m.keyMode == key) return true;
    return false;
}
