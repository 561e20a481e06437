#pragma once
// One mode of the level campaign, as edited in the menu scene's mode list.
#include "engine/core/Fields.h"

#include <string>

struct MODEINFO {
    std::string keyMode;   ///< prefix of the mode's stored keys and of its scene names "<keyMode>_<level>"
    std::string nameUI;    ///< display name
    int maxLevel = 0;      ///< levels are numbered 1..maxLevel
    int price = 0;         ///< coins to unlock
    std::string imageMode; ///< sprite shown on the mode's button
    int indexMode = 0;     ///< position number; nothing reads it
    std::string keyNext;   ///< key of the following mode (filled in at menu start)

    void reflect(engine::Fields& f) {
        f("keyMode", keyMode);
        f("nameUI", nameUI);
        f("maxLevel", maxLevel);
        f("price", price);
        f("imageMode", imageMode);
        f("indexMode", indexMode);
        f("keyNext", keyNext);
    }
};
