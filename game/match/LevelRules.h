#pragma once
// The rules a playable level meets, on its objects as built from its document: every fighter,
// weapon and wave spawn point starts inside the arena's walls, the level has a player and
// enemies (placed, or a wave), every placed enemy has a layer of its own, a wave brings in
// fighters that fight, and the level's third mission asks for numbers a player can meet.
//
// `ragfight check` holds the campaign's levels to them and the level editor runs them live on the
// level being made, so both say the same thing in the same words.
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

struct LevelProblem {
    /// The root object it is about (its index among the level's roots), or -1 for the level as a whole.
    int object = -1;
    /// A JSON pointer under that object ("/children/2/position"); "" for the object itself.
    std::string place;
    std::string what;
};

namespace levelrules {

/// The third-mission rules on the missions found in `root`'s tree. Sets `found` when it holds any.
void checkMissions(const engine::GameObject& root, int index, std::vector<LevelProblem>& out, bool& found);

/// The rules on the level's placement: fighters and weapons inside the walls, a player and
/// enemies, a layer per enemy, sound waves. `roots` are the level's root objects in order.
void checkPlacement(const std::vector<engine::GameObject*>& roots, std::vector<LevelProblem>& out);

/// Everything: the missions of every root (and that there are missions), then the placement.
std::vector<LevelProblem> checkLevel(const std::vector<engine::GameObject*>& roots);

} // namespace levelrules
