#pragma once
// Every match the game plays is recorded: from the frame its fight scene loads to the frame the
// game leaves it (or closes), then kept among the recent ones on the replay shelf of the data
// folder (game/match/ReplayShelf). A run without a data folder (a store in memory only) records
// nothing. In a debug build, a failed assertion or an error that stops the game writes the match
// so far beside the others and says where.
#include "engine/replay/ReplayRecorder.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

class MatchRecording {
public:
    explicit MatchRecording(std::filesystem::path contentDir);
    ~MatchRecording();
    MatchRecording(const MatchRecording&) = delete;
    MatchRecording& operator=(const MatchRecording&) = delete;

    /// Puts the recording in front of the advert service installed now, so its answers are kept.
    void recordAdverts();
    /// Right before the first scene loads (outside a frame).
    void beforeFirstScene(engine::Engine& engine);
    /// After every scene load: the match being recorded is kept, and a fight scene starts a
    /// recording of its own.
    void sceneLoaded(engine::Engine& engine);
    /// Ends the running recording and keeps it (the game closes).
    void finish();
    /// Writes the match so far to the shelf as "<date>_<scene>_bug.rfrp" and logs where; none
    /// when no match is being recorded or there is no data folder.
    std::optional<std::filesystem::path> writeBugReport(const std::string& why);

    /// The recording of the running game, or nullptr.
    static MatchRecording* current();
    const engine::ReplayRecorder& recorder() const { return m_recorder; }
    /// Where the last finished match was kept (empty: none yet).
    const std::filesystem::path& lastKept() const { return m_lastKept; }

private:
    void keep(const std::string& result);

    engine::ReplayRecorder m_recorder;
    std::filesystem::path m_contentDir;
    std::filesystem::path m_lastKept;
};
