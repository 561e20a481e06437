#pragma once
// Runs this program again as worker processes, several at once, for the tools that play many
// matches (balance, shots). Arguments go straight to the child (no shell in between).
#include <functional>
#include <string>
#include <vector>

struct WorkerResult {
    int exitStatus = -1; ///< the child's exit status; -1 when it could not start or was killed
    std::string output;  ///< what it wrote on standard output
};

/// Path of the running program (for starting workers of the same build).
std::string selfExecutable(const char* argv0);

/// Runs every argument list as a child process, at most `jobs` at a time (0: one per core),
/// calling `done(index, result)` on the calling thread's behalf as each one ends (serialised).
void runWorkers(const std::string& program, const std::vector<std::vector<std::string>>& jobs, int parallel,
                const std::function<void(size_t, const WorkerResult&)>& done);
