#pragma once
// Part of `ragfight check`: the snapping scroll views in scenes and prefabs have what they page
// or snap — a paged view has a scroll view with pages, its starting page is one of them and its
// indicators are one per page; a strip has its panel, marker and buttons; a springy list has its
// container, a rest position and a range that is not inverted. (Names of missing sprites and
// objects are reported by the content check itself.)
#include <filesystem>
#include <ostream>

namespace ScrollViewCheck {

/// Writes one line per problem ("file: /json/pointer: what is wrong") to `out`; returns how many.
int run(const std::filesystem::path& contentDir, std::ostream& out);

} // namespace ScrollViewCheck
