#pragma once
// What a match replay carries of the game: its header (this build, the content's hash, the
// scene, the seed) and the game state that changes play (the level being played as the mode
// state says, the steering build-up from the game speed option, the booster stock, the chosen
// character, the first-time tutorial), read back before a replay's scene loads.
#include "engine/replay/ReplayFile.h"
#include "game/match/MatchRunner.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace MatchReplay {

/// The header of a match of `scene` on `seed` with this build, the content under `contentDir`
/// and the game state as it is now.
engine::replay::Header headerFor(const std::string& scene, uint64_t seed, const std::filesystem::path& contentDir);

/// Puts the game state the header names back (the mode state, the game speed, the stored
/// booster stock and character). Empty on success, else what was wrong, naming the setting.
std::string applyPlaySettings(const engine::replay::Header& header);

/// What differs between the replay and this program, in words ("it was recorded by ragfight
/// 1234567, this is ragfight 89abcde"); empty when it is this build on this content.
std::string differences(const engine::replay::Header& header, const std::filesystem::path& contentDir);

/// Plays `file` again headless: the adverts answered by the script it was recorded with, its
/// scene and seed, nobody steering but the replay. `run` gives the content folder and loader.
/// The result says whether it verified; a replay of another build or content is played but
/// never claimed to verify (replayWarning says why).
MatchResult playBack(const engine::replay::File& file, MatchRunOptions run);

/// The content hash of `dir`, worked out once per folder and run.
uint64_t contentHashOf(const std::filesystem::path& dir);

} // namespace MatchReplay
