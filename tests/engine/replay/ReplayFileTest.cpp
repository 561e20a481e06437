// The replay file: what is written comes back bit for bit, and a damaged or hostile file is
// refused with a sentence naming the place and the problem, never a crash or a huge allocation.
#include "engine/replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <unistd.h>

namespace engine::replay {
namespace {

// A stream with every kind of record: the predicted clock, whole microseconds, a new step and a
// jump; axes at 0, ±1 and in between; presses naming new and known paths; the advert flag both
// ways; checkpoints; and runs of quiet frames longer than one run holds.
struct Stream {
    std::vector<Frame> frames;
    std::vector<std::string> paths{"/Canvas/GUIPlay/ButtonStart", "/GUIManager/CanvasHUD/btnPause"};
    ClockState clock;
};

// Builds 700 frames, numbered from 1, in stretches that exercise different records. Each round
// makes a new Frame, so an axis drops back to its default on the first frame that does not set it,
// and that is a change to be stored too.
Stream sampleStream() {
    Stream s;
    s.clock.lastReal = 10.0;
    double now = s.clock.lastReal;
    for (int i = 1; i <= 700; ++i) {
        Frame f;
        // The clock must not step back, as a stream whose clock does is refused. The stretches
        // join cleanly: frame 199 is at about 13.3167 s and frame 200 at 13.330124 s. Within the
        // microsecond stretch the steps are 16681 us, or 16464 us where i % 7 wraps to 0.
        if (i < 200) now += 1.0 / 60.0;                                     // the virtual clock
        else if (i < 300) now = static_cast<double>(10'000'000 + i * 16'650 + (i % 7) * 31) / 1e6; // a window's clock
        else if (i == 300) now += 0.1;                                      // a long frame
        else now += 1.0 / 30.0;
        f.now = now;
        if (i > 20 && i < 120) f.axes[0] = std::sin(i * 0.05f);
        if (i > 50 && i < 60) f.axes[1] = 1.f;
        if (i == 61) f.axes[1] = -1.f;
        if (i > 400 && i < 420) f.axes[3] = -0.25f;
        // Frame 10 introduces path 0. Frame 11 presses it again and then introduces path 1, so one
        // frame holds a known and a new path; frame 500 uses path 1 long after it was given.
        if (i == 10 || i == 11 || i == 500) f.presses[f.pressCount++] = {5, i == 500 ? 1u : 0u};
        if (i == 11) f.presses[f.pressCount++] = {1, 1};
        f.advertShowing = i >= 320 && i < 330;
        f.hasCheckpoint = i % 60 == 0 || i == 700;
        // The product wraps modulo 2^64, which is defined for unsigned numbers. It is set on every
        // frame, but counts only where hasCheckpoint is true.
        f.checkpoint = 0x0123456789abcdefull * static_cast<uint64_t>(i);
        // Keeps the low byte: frame 7 gives 259, stored as 3. Neighbouring frames differ, so a
        // frame lost or doubled would show.
        f.hashByte = static_cast<uint8_t>(i * 37);
        s.frames.push_back(f);
    }
    return s;
}

// Wraps the sample stream in a file that loads. The writer starts from the same clock the header
// carries, since the reader is started from that one, and finish() comes before the bytes are
// copied. file.paths is left unset: the paths go in with the frames, and parsing gives them back.
File sampleFile() {
    const Stream s = sampleStream();
    File file;
    file.header.build = "ragfight test";
    file.header.platform = platformIdentity();
    file.header.contentHash = 0xfeedf00d;
    file.header.scene = "Arena";
    file.header.seed = 7;
    file.header.clock = s.clock;
    file.header.settings = {{"RAMMode.nameMode", "Arena"}, {"sim.policy", "bot"}};
    file.header.frames = s.frames.size();
    std::vector<uint8_t> bytes;
    StreamWriter w(bytes, s.clock);
    for (const Frame& f : s.frames) w.frame(f, s.paths);
    w.finish();
    file.stream = bytes;
    return file;
}

// Compares the bits of the floating-point fields, because == would take -0.0 for 0.0 and a NaN for
// different from itself. The checkpoint counts only when both frames have one, and the press
// counts are matched before the presses are walked.
bool sameFrame(const Frame& a, const Frame& b) {
    if (std::bit_cast<uint64_t>(a.now) != std::bit_cast<uint64_t>(b.now)) return false;
    for (int i = 0; i < kAxes; ++i)
        if (std::bit_cast<uint32_t>(a.axes[i]) != std::bit_cast<uint32_t>(b.axes[i])) return false;
    if (a.pressCount != b.pressCount || a.advertShowing != b.advertShowing || a.hasCheckpoint != b.hasCheckpoint ||
        a.hashByte != b.hashByte || (a.hasCheckpoint && a.checkpoint != b.checkpoint))
        return false;
    for (int i = 0; i < a.pressCount; ++i)
        if (a.presses[i].phase != b.presses[i].phase || a.presses[i].path != b.presses[i].path) return false;
    return true;
}

TEST(ReplayFile, EveryFrameComesBackBitForBit) {
    const Stream s = sampleStream();
    const std::vector<uint8_t> bytes = sampleFile().encode();
    std::string error;
    const auto file = File::parse(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->header.scene, "Arena");
    EXPECT_EQ(file->header.seed, 7u);
    EXPECT_EQ(file->header.setting("sim.policy"), "bot");
    EXPECT_EQ(file->paths, s.paths);

    std::vector<std::string> paths;
    StreamReader r(file->stream.data(), file->stream.size(), file->header.clock, paths);
    Frame f;
    for (size_t i = 0; i < s.frames.size(); ++i) {
        ASSERT_TRUE(r.next(f)) << "frame " << i + 1 << ": " << r.error();
        ASSERT_TRUE(sameFrame(f, s.frames[i])) << "frame " << i + 1 << " differs";
    }
    // The end of the stream and an error both make next() return false; ok() tells them apart.
    EXPECT_FALSE(r.next(f));
    EXPECT_TRUE(r.ok());
    // A virtual-clock frame with nothing changed costs its hash byte, about.
    EXPECT_LT(file->stream.size(), 2000u);
}

TEST(ReplayFile, EveryCutShortFileIsRefusedWithAReason) {
    const std::vector<uint8_t> bytes = sampleFile().encode();
    // Tries each length from 0 up to one byte short; the full length, which loads, is left out.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        const auto file = File::parse(bytes.data(), n, error);
        ASSERT_FALSE(file) << "a file cut to " << n << " of " << bytes.size() << " bytes loaded";
        ASSERT_FALSE(error.empty()) << n;
    }
}

struct HostileCase {
    const char* what;
    std::function<std::vector<uint8_t>()> bytes;
    const char* says;
};

// Changes the header before encoding, so the file is whole as bytes and the check on the field
// itself is reached; a bit flipped after encoding is reported as damage instead.
std::vector<uint8_t> withHeader(const std::function<void(File&)>& change) {
    File f = sampleFile();
    change(f);
    return f.encode();
}

// Swaps in a hand-made stream. The header's frame count becomes 1 unless given, in place of 700,
// so that the stream's own fault is what gets refused.
std::vector<uint8_t> withStream(std::vector<uint8_t> stream, uint64_t frames = 1) {
    File f = sampleFile();
    f.stream = std::move(stream);
    f.header.frames = frames;
    return f.encode();
}

TEST(ReplayFile, HostileFilesGetAnErrorNamingTheProblem) {
    const HostileCase cases[] = {
        {"empty", [] { return std::vector<uint8_t>{}; }, "not a replay"},
        {"a settings file", [] { return std::vector<uint8_t>{'{', '"', 'C', 'O', 'I', 'N', '"', '}'}; }, "not a replay"},
        {"a later format",
         [] {
             auto b = sampleFile().encode();
             // Byte 4 holds the format number. The error names it rather than damage, so it is
             // checked before the contents.
             b[4] = 9;
             return b;
         },
         "replay format 9"},
        {"one byte flipped",
         [] {
             auto b = sampleFile().encode();
             b[b.size() / 2] ^= 0x10;
             return b;
         },
         "damaged"},
        {"a million frames", [] { return withHeader([](File& f) { f.header.frames = 1'000'000; }); },
         "1000000 is more than the 432000"},
        {"no frames", [] { return withHeader([](File& f) { f.header.frames = 0; }); }, "at least one frame"},
        {"fewer frames than the header says", [] { return withHeader([](File& f) { f.header.frames += 5; }); },
         "the header says 705 frames but the stream holds 700"},
        {"a scene name of 5000 bytes", [] { return withHeader([](File& f) { f.header.scene.assign(5000, 'x'); }); },
         "the scene name"},
        {"no scene", [] { return withHeader([](File& f) { f.header.scene.clear(); }); }, "the name is empty"},
        {"a clock that is not a number",
         [] { return withHeader([](File& f) { f.header.clock.time = std::numeric_limits<double>::quiet_NaN(); }); },
         "not a sane number of seconds"},
        {"a time scale of a million", [] { return withHeader([](File& f) { f.header.clock.timeScale = 1e6f; }); },
         "not a sane number"},
        {"300 settings",
         [] {
             return withHeader([](File& f) { f.header.settings.assign(300, {"k", "v"}); });
         },
         "300 is more than the 256"},
        {"a generator state of 1000 words",
         [] { return withHeader([](File& f) { f.header.randomState.assign(1000, 1); }); }, "1000 is more than the 400"},
        {"unknown frame flags", [] { return withStream({0x40, 0}); }, "unknown flags"},
        {"an axis past 1",
         [] {
             // flags: axis 0 changed; the change from 0 to the bits of 2.0.
             std::vector<uint8_t> s{2};
             // Written seven bits a byte, lowest first, with the top bit set on all but the last.
             // Here v is 0x40000002, which gives 0x82, 0x80, 0x80, 0x80, 0x04.
             uint64_t v = 2 + std::bit_cast<uint32_t>(2.0f);
             while (v >= 0x80) {
                 s.push_back(static_cast<uint8_t>(v | 0x80));
                 v >>= 7;
             }
             s.push_back(static_cast<uint8_t>(v));
             s.push_back(0);
             return withStream(s);
         },
         "not a number from -1 to 1"},
        {"a path used before it is given", [] { return withStream({32, 1, 1, 5, 3, 0}); }, "used before it is given"},
        {"an event list of 200", [] { return withStream({32, 0xc8, 0x01}); }, "200 is more than the 64"},
        {"a clock that goes back", [] { return withStream({1, 3, 0, 0, 0, 0, 0, 0, 0xf0, 0xbf, 0}); }, "goes back"},
        {"an empty run of quiet frames", [] { return withStream({128, 0}); }, "the run is empty"},
        {"a stream longer than the file",
         [] {
             auto b = sampleFile().encode();
             // The error expected is a short file, not a damaged one, so the length is tested
             // before the contents.
             b.resize(b.size() - 100);
             return b;
         },
         "cut short"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = c.bytes();
        std::string error;
        EXPECT_FALSE(File::parse(bytes.data(), bytes.size(), error));
        EXPECT_NE(error.find(c.says), std::string::npos) << "the error was: " << error;
    }
}

class ReplayFileOnDisk : public ::testing::Test {
protected:
    // The process id keeps two runs at the same time apart. The tests of one run share the name,
    // so TearDown() removes the folder between them.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("replay-file-test-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(ReplayFileOnDisk, ASaveKilledHalfwayLeavesTheEarlierReplayWholeAndNoFileThatLoads) {
    const std::filesystem::path path = dir / "match.rfrp";
    File first = sampleFile();
    std::string error;
    ASSERT_TRUE(first.save(path, error)) << error;

    // A save killed while writing leaves its temporary file half written beside the old one.
    File second = sampleFile();
    second.header.scene = "Armory";
    const std::vector<uint8_t> bytes = second.encode();
    // The temporary stream closes at the end of the statement, so the half file is written out
    // before the loads below. path is copied before concat(), which changes its object in place.
    std::ofstream(std::filesystem::path(path).concat(".tmp"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() / 2));
    auto loaded = File::load(path, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->header.scene, "Arena");
    EXPECT_FALSE(File::load(std::filesystem::path(path).concat(".tmp"), error));

    // The next save goes through the same temporary name and replaces the file whole.
    ASSERT_TRUE(second.save(path, error)) << error;
    loaded = File::load(path, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->header.scene, "Armory");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path).concat(".tmp")));
}

TEST_F(ReplayFileOnDisk, LoadErrorsNameTheFile) {
    std::string error;
    EXPECT_FALSE(File::load(dir / "missing.rfrp", error));
    EXPECT_NE(error.find("missing.rfrp"), std::string::npos) << error;
    // The \x01 escape ends at the j, which is not a hex digit, so the bytes are RFRP, 1 and junk.
    std::ofstream(dir / "junk.rfrp") << "RFRP\x01junk";
    EXPECT_FALSE(File::load(dir / "junk.rfrp", error));
    EXPECT_NE(error.find("junk.rfrp: "), std::string::npos) << error;
}

// Hashes a folder as it is, again unchanged, after an edit and after a rename. The rename keeps
// the contents, so only the name can change the last hash. The checks are EXPECT, so a failed one
// still reaches the clean-up at the end.
TEST(ReplayContentHash, ChangesWithAnyFileAndItsName) {
    const auto dir = std::filesystem::temp_directory_path() / ("replay-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "a.json") << "{}";
    const uint64_t a = contentHash(dir);
    EXPECT_EQ(contentHash(dir), a);
    std::ofstream(dir / "scenes" / "a.json") << "{ }";
    const uint64_t b = contentHash(dir);
    EXPECT_NE(b, a);
    std::filesystem::rename(dir / "scenes" / "a.json", dir / "scenes" / "b.json");
    EXPECT_NE(contentHash(dir), b);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace engine::replay
