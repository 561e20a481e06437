#pragma once
// A replay: what decides one match, kept small enough to send in a message.
//
// The header holds what the match started from (build identity, content hash, scene, seed and
// the generator's state when it is not fresh from the seed, the clocks, the settings that change
// play); the frame stream holds, per frame, only what changed: the real clock reading when it is
// not the one predicted from the last step, each player axis as the game read it, buttons
// pressed (by object path and the frame phase they were pressed in), the full-screen advert
// flag, and a one-byte hash of the world after the frame, with a full hash every
// `checkpointEvery` frames and at the last frame.
//
// Layout (all integers little-endian or LEB128 varints):
//   "RFRP" u8 version | header | varint stream length | stream | u32 FNV-1a of all before
// Every count and length is checked against the limits below when a file is read, so a hostile
// file gets an error naming the place and the problem and nothing is allocated for it first.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class FramePhase;

namespace replay {

inline constexpr uint8_t kVersion = 1;
/// Player axes recorded: "Horizontal", "Vertical", "Horizontal2", "Vertical2".
inline constexpr int kAxes = 4;
/// Two hours at 60 frames a second.
inline constexpr uint64_t kMaxFrames = 60ull * 60 * 120;
inline constexpr uint64_t kMaxStreamBytes = 64ull << 20;
inline constexpr size_t kMaxString = 4096;
inline constexpr uint64_t kMaxSettings = 256;
inline constexpr uint64_t kMaxEventsPerFrame = 64;
inline constexpr uint64_t kMaxPaths = 4096;
/// The generator's state words (a 64-bit Mersenne twister writes 313 numbers).
inline constexpr uint64_t kMaxRandomWords = 400;

/// The same bits as another type of the same size (std::bit_cast, which the browser build's
/// standard library lacks).
template <class To, class From> To bitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

/// The axis index of a player axis name, or -1.
int axisIndex(std::string_view name);

/// Game and real time when the recording began, before its first frame.
struct ClockState {
    double time = 0, fixedTime = 0, unscaledTime = 0, realtimeSinceStartup = 0, playRealtime = 0;
    /// The clock reading before the first frame (the engine's last real time).
    double lastReal = 0;
    /// The real step the first frame is predicted to take.
    double firstStep = 1.0 / 60.0;
    float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.f / 3.f;
    /// The step length the unstepped remainder was measured against (Engine::carriedStepLength).
    float stepLength = 0;
    int64_t frameCount = 0;
    bool held = false;
};

struct Header {
    /// Which program made it ("ragfight 0.1"), and on what ("desktop libstdc++").
    std::string build;
    std::string platform;
    uint64_t contentHash = 0;
    std::string scene;
    uint64_t seed = 0;
    /// The generator's state in the standard library's own words; empty: fresh from `seed`.
    std::vector<uint64_t> randomState;
    /// The scene is loaded in the first frame's scene-change phase (a scene the game moved to)
    /// instead of before the first frame (a scene started on its own).
    bool loadsInFirstFrame = false;
    ClockState clock;
    /// The settings that change play, as the game names them.
    std::vector<std::pair<std::string, std::string>> settings;
    uint64_t frames = 0;
    uint32_t checkpointEvery = 60;

    /// The value of a setting, or none.
    std::optional<std::string> setting(std::string_view key) const;
};

/// What one frame of the stream says.
struct Frame {
    /// The clock reading at the start of the frame.
    double now = 0;
    /// The axes as the game reads them this frame.
    float axes[kAxes] = {};
    struct Press {
        uint8_t phase = 0; ///< the FramePhase it was pressed in
        uint32_t path = 0; ///< index into the paths seen so far
    };
    Press presses[kMaxEventsPerFrame];
    int pressCount = 0;
    /// A full-screen advert asked for (the game's requests are numbered in order): whether one
    /// was ready, the raw draws the service took from the game's generator, and its answer
    /// when it came inside the request.
    struct AdRequest {
        uint8_t kind = 0; ///< AdKind
        bool filled = false;
        uint8_t draws = 0;
        bool answeredInside = false;
        bool completed = false;
        uint32_t advertiser = 0; ///< index into the names (paths) seen so far
    };
    /// An advert closed later: request `request`'s answer, in frame phase `phase`.
    struct AdAnswer {
        uint8_t phase = 0;
        uint32_t request = 0;
        bool completed = false;
        uint32_t advertiser = 0;
    };
    static constexpr int kMaxAds = 8;
    AdRequest adRequests[kMaxAds];
    int adRequestCount = 0;
    AdAnswer adAnswers[kMaxAds];
    int adAnswerCount = 0;
    bool advertShowing = false;
    bool hasCheckpoint = false;
    uint64_t checkpoint = 0;
    uint8_t hashByte = 0;
};

/// Appends to a byte buffer that was reserved up front, so a frame's writes allocate nothing.
class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : m_out(out) {}
    void byte(uint8_t b) { m_out.push_back(b); }
    void varint(uint64_t v);
    void zigzag(int64_t v) { varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
    void u32(uint32_t v);
    void u64(uint64_t v);
    void f32(float v);
    void f64(double v);
    void string(std::string_view s);

private:
    std::vector<uint8_t>& m_out;
};

/// Reads what Writer wrote; every read says what it was for, so a short or bad file names the
/// place ("at byte 57 (the scene name): ...").
class Reader {
public:
    /// `base` is where `data` lies in the file, for the byte numbers in messages.
    Reader(const uint8_t* data, size_t size, size_t base = 0) : m_data(data), m_size(size), m_base(base) {}
    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    size_t position() const { return m_pos; }
    size_t remaining() const { return m_size - m_pos; }
    void fail(std::string_view what, std::string_view problem);

    uint8_t byte(std::string_view what);
    uint64_t varint(std::string_view what);
    int64_t zigzag(std::string_view what);
    /// A varint no larger than `max`.
    uint64_t count(std::string_view what, uint64_t max);
    uint32_t u32(std::string_view what);
    uint64_t u64(std::string_view what);
    float f32(std::string_view what);
    double f64(std::string_view what);
    std::string string(std::string_view what);

private:
    bool need(size_t n, std::string_view what);
    const uint8_t* m_data;
    size_t m_size;
    size_t m_base;
    size_t m_pos = 0;
    std::string m_error;
};

/// A whole replay: header, the frame stream as bytes, the button paths it names.
struct File {
    Header header;
    std::vector<uint8_t> stream;
    /// Filled by parse (every path the stream names, in order of first use).
    std::vector<std::string> paths;

    /// The file's bytes.
    std::vector<uint8_t> encode() const;
    /// Reads and checks a whole file, the frame stream included. On a problem returns none and
    /// sets `error` to a sentence naming the place and the problem (without the file's name).
    static std::optional<File> parse(const uint8_t* data, size_t size, std::string& error);
    /// Reads `path` and parses it; errors start with the file's name.
    static std::optional<File> load(const std::filesystem::path& path, std::string& error);
    /// Writes the file as the settings are written: a temporary file made exclusively beside it,
    /// flushed and synced, then renamed over `path`, so a kill at any moment leaves either the
    /// old file or the whole new one. False with `error` on failure.
    bool save(const std::filesystem::path& path, std::string& error) const;
};

/// Writes the frame stream one frame at a time (the recorder's half of the format).
class StreamWriter {
public:
    /// `out` should be reserved for the whole match; `clock` is where the first frame starts.
    StreamWriter(std::vector<uint8_t>& out, const ClockState& clock);
    /// A writer that goes on from where `other` is, into `out` (which should hold a copy of
    /// what `other` wrote so far).
    StreamWriter(const StreamWriter& other, std::vector<uint8_t>& out);
    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;
    /// One frame. A press names an index into `paths`; a path not written before (its index is
    /// the number written so far) has its text written with it.
    void frame(const Frame& f, const std::vector<std::string>& paths);
    /// Frames written so far.
    uint64_t frames() const { return m_frames; }
    /// Writes out a pending run of quiet frames (call once after the last frame).
    void finish();

private:
    void flushQuiet();
    Writer m_w;
    double m_prevNow;
    double m_step;
    int64_t m_prevMicros;
    int64_t m_prevMicroStep = 0;
    float m_axes[kAxes] = {};
    bool m_advert = false;
    uint64_t m_frames = 0;
    uint32_t m_paths = 0;
    /// Hash bytes of quiet frames not yet written (a frame with nothing but its hash byte).
    uint8_t m_quiet[128] = {};
    int m_quietCount = 0;
};

/// Reads the frame stream back one frame at a time (playback and the file check).
class StreamReader {
public:
    /// `base`: where the stream lies in its file, for the byte numbers in messages.
    StreamReader(const uint8_t* data, size_t size, const ClockState& clock, std::vector<std::string>& paths,
                 size_t base = 0);
    /// The next frame into `f`; false at the end of the stream or on a problem (see error()).
    bool next(Frame& f);
    bool ok() const { return m_r.ok(); }
    const std::string& error() const { return m_r.error(); }
    bool atEnd() const { return m_r.remaining() == 0 && m_quietLeft == 0; }
    uint64_t frames() const { return m_frames; }

private:
    Reader m_r;
    std::vector<std::string>& m_paths;
    double m_prevNow;
    double m_step;
    int64_t m_prevMicros;
    int64_t m_prevMicroStep = 0;
    float m_axes[kAxes] = {};
    bool m_advert = false;
    uint64_t m_frames = 0;
    uint64_t m_quietLeft = 0;
};

/// FNV-1a, 64 bits, continued from `h`.
uint64_t fnv1a64(const void* data, size_t size, uint64_t h = 1469598103934665603ull);
/// A hash of every file under `dir` (their paths relative to it and their bytes, in name order),
/// so two content folders that differ anywhere hash differently.
uint64_t contentHash(const std::filesystem::path& dir);

/// The running program's identity and the platform it was built for.
std::string buildIdentity();
std::string platformIdentity();

} // namespace replay
} // namespace engine
