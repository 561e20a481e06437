#pragma once
// Plays a replay back: installed as the replay tap, it runs each frame on the recorded clock
// reading and advert hold, answers the player axes with the recorded values, presses the
// recorded buttons by path at the end of the phase they were pressed in, and compares the
// world's hash after every frame with the recorded one.
//
// The game under it is the real one: the presses go to the same buttons a player's would, the
// axes are read where the fighters read them. Main thread only.
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayTap.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class Engine;

class ReplayPlayer final : public ReplayTap {
public:
    explicit ReplayPlayer(const replay::File& file);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    /// Puts the generator and the clocks where the recording began and installs the tap. Call
    /// right before the scene is loaded (or, for a replay whose scene loads in its first frame,
    /// before that frame). False with `error` when the generator state is not one this build
    /// reads (a replay from another standard library).
    bool begin(Engine& engine, std::string& error);
    void end();

    const replay::Header& header() const { return m_file.header; }
    /// Every recorded frame has been played.
    bool finished() const { return m_played >= m_file.header.frames; }
    uint64_t framesPlayed() const { return m_played; }
    /// No frame's hash differed so far.
    bool agrees() const { return !m_partedAt; }
    /// The first frame (1-based) whose world differed from the recording's, if any.
    std::optional<uint64_t> partedAt() const { return m_partedAt; }
    /// What was seen at the first parting ("the world hash differs", "no button at /...").
    const std::string& partedBecause() const { return m_partedBecause; }
    int checkpointsMatched() const { return m_checkpointsMatched; }

    /// The advert service of the playback (ReplayAdService), which gets the recorded answers.
    void setAdverts(class ReplayAdService* adverts) { m_adverts = adverts; }
    /// The recorded full-screen request number `index` (from 0), if the replay has come to it.
    const replay::Frame::AdRequest* adRequest(uint32_t index) const;
    /// A name (button path, advertiser) the replay gave.
    const std::string& name(uint32_t index) const { return m_paths[index]; }
    /// Something the playback met that the recording did not have.
    void noteParting(std::string why) { part(std::move(why)); }

    double frameBegins(double now) override;
    bool advertHolds(bool showing) override;
    void phaseEnded(FramePhase phase) override;
    void frameEnded() override;
    float axisRead(int axis, float value) override;

private:
    void part(std::string why);

    const replay::File& m_file;
    std::vector<std::string> m_paths;
    replay::StreamReader m_reader;
    replay::Frame m_frame;
    bool m_inFrame = false;
    bool m_installed = false;
    uint64_t m_played = 0;
    std::optional<uint64_t> m_partedAt;
    std::string m_partedBecause;
    int m_checkpointsMatched = 0;
    class ReplayAdService* m_adverts = nullptr;
    std::vector<replay::Frame::AdRequest> m_adRequests;
};

} // namespace engine
