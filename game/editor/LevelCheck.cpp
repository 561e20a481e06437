// The level rules on a level being edited (LevelCheck.h).
#include "game/editor/LevelCheck.h"

#include "engine/assets/ContentProblems.h"
#include "engine/assets/Documents.h"
#include "engine/core/Scene.h"
#include "game/match/LevelRules.h"

#include <cstdlib>

namespace {

// Turns an index in the written objects array into the piece it came from. Rig objects are stored
// as -1, and an index out of range gives -1 too, so both read as the level as a whole.
int pieceOf(const WrittenLevel& written, long object) {
    return object >= 0 && object < static_cast<long>(written.pieceOfObject.size())
               ? written.pieceOfObject[static_cast<size_t>(object)]
               : -1;
}

} // namespace

std::vector<PieceProblem> checkWrittenLevel(const WrittenLevel& written, engine::Scene& scene, bool built,
                                            const std::vector<std::string>& buildProblems) {
    std::vector<PieceProblem> out;
    if (!built) {
        // A piece whose prefab does not build is named by its object's pointer: said of that piece.
        for (const std::string& line : buildProblems) {
            int piece = -1;
            const size_t at = line.find("/objects/");
            // The 9 skips "/objects/" itself; strtol then stops at the first non-digit, so
            // "/objects/7/prefab" gives object 7.
            if (at != std::string::npos) piece = pieceOf(written, std::strtol(line.c_str() + at + 9, nullptr, 10));
            out.push_back({piece, line});
        }
        // An empty list means the level passed, so a failed build must leave at least one entry.
        if (out.empty()) out.push_back({-1, "the level does not build"});
        return out;
    }
    for (const LevelProblem& p : levelrules::checkLevel(scene.rootObjects()))
        out.push_back({p.object >= 0 ? pieceOf(written, p.object) : -1, p.what});
    return out;
}

std::vector<PieceProblem> checkLevelDocument(const LevelDocument& doc) {
    const WrittenLevel written = writeLevel(doc);
    engine::Scene scene("level check", -1);
    engine::ContentProblems problems;
    const bool built = engine::buildSceneDocument(written.scene, "level", scene, problems);
    std::vector<std::string> lines;
    // The pointer leads each line because checkWrittenLevel looks for "/objects/" in the text to
    // find the piece.
    for (const engine::ContentProblem& p : problems.items())
        lines.push_back(p.pointer + ": " + p.message);
    return checkWrittenLevel(written, scene, built, lines);
}
