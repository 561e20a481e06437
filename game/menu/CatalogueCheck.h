#pragma once
// Part of `ragfight check`: every mode catalogue in the scenes names level scenes that exist,
// and are in the build list, for each of its levels.
#include <filesystem>
#include <ostream>

namespace CatalogueCheck {

/// Writes one line per problem ("file: /json/pointer: what is wrong") to `out`; returns how many.
int run(const std::filesystem::path& contentDir, std::ostream& out);

} // namespace CatalogueCheck
