#pragma once
// Which mode and level is being played, and the mode catalogue. Lives for the whole run.
#include "game/state/MODEINFO.h"

#include <optional>
#include <string>
#include <vector>

struct RAMMode {
    static inline std::string nameMode = "Classic";
    static inline std::string nameLevel = "1";
    static inline std::string nameUI = "Classic";
    static inline std::string keyModeNext;
    static inline int maxlevel = 0;
    static inline bool replay = true;
    static inline bool replayLevel = false;
    static inline std::vector<MODEINFO> MODEINFOS;
    /// The entry last found by _MODEINFO (none before the first successful lookup). A copy, so it
    /// stays what it was when the catalogue is stored again.
    static inline std::optional<MODEINFO> CURMODEINFO;

    /// Stores the mode catalogue; the last lookup result is left as it was.
    static void CreateClould(const std::vector<MODEINFO>& infos);
    /// The catalogue entry with this key; when there is none, the previous result (or an empty entry).
    static MODEINFO _MODEINFO(const std::string& key);
    /// A fight scene started on its own (from the command line, a sim), not from the menu: it
    /// plays as the level its name says ("Hazard_3": mode "Hazard", level "3", a replay when
    /// that level was won before), so that its stars and missions are that level's own. A scene
    /// named otherwise ("Arena") keeps its progress under its own name, with no level number.
    static void startedOnItsOwn(const std::string& scene);
    /// Back to the start-up values (tests).
    static void resetForTests();
};
