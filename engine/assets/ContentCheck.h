#pragma once
// `ragfight check [DIR]`: validates every content file of DIR.
#include <filesystem>
#include <ostream>

namespace engine {

/// Loads and validates physics.json, every prefab, resource template and scene, and the build
/// list; resolves every reference and instantiates every template once in a throw-away scene.
/// Writes one line per problem ("file: /json/pointer: what is wrong (expected ...)") and a summary
/// line to `out`. Returns the number of problems (0 = all good). Uses its own engine when none
/// is running; the content folder in use is restored afterwards.
int runContentCheck(const std::filesystem::path& dir, std::ostream& out);

} // namespace engine
