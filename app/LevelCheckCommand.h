#pragma once
// `ragfight check --level FILE`: holds level files to the rules a shared level must meet (the
// limits on size, nesting, pieces, numbers and paths, then the campaign's level rules on the
// built level) and prints one line per problem, or one OK line per file.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

/// Returns the number of problems over all files (0: every file passes).
int runLevelCheck(const std::vector<std::string>& files, const std::filesystem::path& contentDir, std::ostream& out);
