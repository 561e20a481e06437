#include "game/menu/AutoTakeTotalStar.h"

#include "engine/core/ComponentRegistry.h"
#include "game/menu/ButtonMode.h"
#include "game/state/CoinManager.h"

#include <climits>

ENGINE_REGISTER_COMPONENT(AutoTakeTotalStar)

void AutoTakeTotalStar::start() {
    bttnMode = getComponentsInChildren<ButtonMode>(false);
    long long total = 0;
    for (ButtonMode* b : bttnMode)
        total += b->numStarActive;
    CoinManager::totalStar = total > INT_MAX ? INT_MAX : static_cast<int>(total);
    CoinManager::UpTotalStar();
    bttnMode.clear(); // the buttons belong to the scene; no pointer is kept past this call
}
