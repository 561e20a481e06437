#pragma once
// The rules a playable level meets (game/match/LevelRules.h), run on a level being edited: the
// level is written as its document, built into a scene of its own that never goes live, and each
// problem is told of the piece it is about.
#include "game/editor/LevelDocument.h"

#include <string>
#include <vector>

struct PieceProblem {
    int piece = -1;   ///< the piece it is about, or -1 for the level as a whole
    std::string what; ///< in words, as `ragfight check` says it
};

namespace engine {
class Scene;
}

/// The rules' problems of a level written as `written` and built into `scene` (not live), or
/// the build's own problems (a prefab that does not load) when `built` is false.
std::vector<PieceProblem> checkWrittenLevel(const WrittenLevel& written, engine::Scene& scene, bool built,
                                            const std::vector<std::string>& buildProblems);

/// Every problem of `doc` (empty: the level can be saved as playable). Needs a running engine
/// (the prefabs the pieces name).
std::vector<PieceProblem> checkLevelDocument(const LevelDocument& doc);
