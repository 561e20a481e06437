#pragma once
// `ragfight progress`: the whole save written to a file or read back from one, from the command
// line (the same file as EXPORT / IMPORT PROGRESS in the menu's options).
#include <filesystem>

struct ProgressOptions {
    std::filesystem::path dataDir; ///< empty: the per-user data folder
    std::filesystem::path exportTo;
    std::filesystem::path importFrom;
};

/// Exports or imports as `options` says (exactly one of the two). Returns 0, or 1 after saying on
/// stderr what went wrong (an import refused changes nothing).
int runProgress(const ProgressOptions& options);
