/*
 * Checks the built-in sounds, the audio clip field and the loading of sound files. The first tests
 * take clips from the shared library and compare them with a table of expected shapes, with
 * freshly synthesised copies by hash, and across the point where a loop joins. The field test then
 * sets and reads a clip by name. The file tests write small files into a temporary folder and load
 * them through a library of their own, so the shared one is not changed by them.
 */
#include "engine/audio/ClipLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// Mixes the bytes of the samples in order, by xor and then multiply, wrapping at 64 bits. It
// compares bit patterns, so even 0.0 and -0.0 count as different, and swapped samples change the
// result. Name, rate and channel count are not part of it.
uint64_t hashSamples(const AudioClip& c) {
    uint64_t h = 1469598103934665603ull;
    for (float s : c.samples()) {
        uint32_t bits;
        // Copying the bytes is the well-defined way to read a float's bits; the shifts below then
        // take the lowest byte first on any machine.
        std::memcpy(&bits, &s, sizeof bits);
        for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ull;
    }
    return h;
}

// Root mean square over all samples, with the channels taken together. The clip must have samples,
// since the sum is divided by their number.
double rms(const AudioClip& c) {
    double sum = 0;
    for (float s : c.samples()) sum += double(s) * s;
    return std::sqrt(sum / double(c.samples().size()));
}

struct ClipShape {
    const char* name;
    int channels;
    // Both bounds are in seconds and inclusive.
    double minSeconds, maxSeconds;
};

// The number of rows is also the size expected of the shared library, so a new built-in clip needs
// a row here or the size checks fail.
const ClipShape kShapes[] = {
    {"punch", 1, 0.1, 0.5},       {"kick", 1, 0.1, 0.6},       {"hurt", 1, 0.15, 0.8},
    {"death", 1, 0.6, 2.5},       {"countdown", 1, 0.08, 0.5}, {"go", 1, 0.2, 1.0},
    {"gunshot", 1, 0.15, 0.8},    {"saw", 1, 0.5, 3.0},        {"click", 1, 0.01, 0.1},
    {"coin", 1, 0.2, 1.0},        {"music_menu", 2, 8, 16},    {"music_fight", 2, 8, 16},
    {"music_fight2", 2, 8, 16},   {"blow", 1, 0.15, 0.8},      {"countdown_go", 1, 3.2, 4.2},
    {"jingle_win", 1, 0.8, 2.0},  {"jingle_lose", 1, 0.8, 2.0},
};

TEST(SynthesisedClips, EveryNamedClipIsThereAudibleAndUnclipped) {
    const ClipLibrary& lib = ClipLibrary::instance();
    // Taken before the loop below looks up any clip.
    EXPECT_EQ(lib.size(), std::size(kShapes));
    for (const ClipShape& s : kShapes) {
        SCOPED_TRACE(s.name);
        AudioClipPtr c = lib.find(s.name);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->name(), s.name);
        EXPECT_EQ(c->channels(), s.channels);
        EXPECT_EQ(c->sampleRate(), 44100);
        EXPECT_GE(c->length(), s.minSeconds);
        EXPECT_LE(c->length(), s.maxSeconds);
        bool finite = std::all_of(c->samples().begin(), c->samples().end(), [](float x) { return std::isfinite(x); });
        EXPECT_TRUE(finite);
        EXPECT_LE(c->peak(), 1.0f);
        EXPECT_GE(c->peak(), 0.3f) << "normalised to a useful level";
        // The peak alone could come from one spike: a single sample of 0.3 in a silent second at
        // 44100 Hz passes the line above but has an rms of only about 0.0014.
        EXPECT_GT(rms(*c), 0.02) << "not silent";
    }
    EXPECT_EQ(lib.find("no_such_clip"), nullptr);
}

// A clip must depend on nothing but its name. Noise from an unseeded generator, for instance,
// would change the hash from one making to the next.
TEST(SynthesisedClips, AreTheSameEveryTimeTheyAreMade) {
    for (std::string_view name : synthesisedClipNames()) {
        SCOPED_TRACE(std::string(name));
        AudioClipPtr again = synthesiseClip(name);
        ASSERT_TRUE(again);
        EXPECT_EQ(hashSamples(*again), hashSamples(*ClipLibrary::instance().find(name)));
    }
    EXPECT_EQ(synthesiseClip("nope"), nullptr);
}

// Clips made ahead on worker threads are the very clips a lookup would make, each under its
// own name; the library keeps one of each, and asking to prepare again makes nothing twice.
TEST(SynthesisedClips, PreparedAheadTheyAreTheSameClips) {
    ClipLibrary& lib = ClipLibrary::instance();
    lib.prepareBuiltIns();
    lib.prepareBuiltIns();
    EXPECT_EQ(lib.size(), std::size(kShapes));
    for (std::string_view name : synthesisedClipNames()) {
        SCOPED_TRACE(std::string(name));
        AudioClipPtr made = lib.find(name);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->name(), name);
        // The copy on the right is made here on the test's own thread, so a result that depended
        // on the worker threads would show.
        EXPECT_EQ(hashSamples(*made), hashSamples(*synthesiseClip(name)));
        // Compares pointers: the second lookup must return the same object, not an equal copy.
        EXPECT_EQ(lib.find(name), made) << "kept once made";
    }
    EXPECT_EQ(lib.size(), std::size(kShapes));
}

// Looks at each channel on its own, since a jump in one side of a stereo clip would be heard even
// if the other side joined well.
TEST(SynthesisedClips, LoopsJoinWithoutAClick) {
    for (const char* name : {"saw", "music_menu", "music_fight", "music_fight2"}) {
        SCOPED_TRACE(name);
        AudioClipPtr c = ClipLibrary::instance().find(name);
        ASSERT_TRUE(c);
        const auto s = c->samples();
        // Samples are interleaved: channel k of frame i is at i * ch + k, so with two channels the
        // right side of frame 3 is at 7.
        const size_t ch = size_t(c->channels()), frames = c->frames();
        for (size_t k = 0; k < ch; ++k) {
            double meanStep = 0;
            for (size_t i = 1; i < frames; ++i) meanStep += std::fabs(s[i * ch + k] - s[(i - 1) * ch + k]);
            // There is one step fewer than there are frames, so this needs at least two. The bound
            // below grows with the clip: a mean step of 0.01 allows a jump of 0.041.
            meanStep /= double(frames - 1);
            // Going from the last frame back to the first is no bigger a step than the clip's own.
            EXPECT_LE(std::fabs(s[k] - s[(frames - 1) * ch + k]), 4 * meanStep + 1e-3);
            // Music must also begin and end close to silence; the saw only has to join with
            // itself.
            if (std::string_view(name).starts_with("music")) {
                EXPECT_LT(std::fabs(s[k]), 0.01);
                EXPECT_LT(std::fabs(s[(frames - 1) * ch + k]), 0.01);
            }
        }
    }
}

// Works through the type-erased functions of the field type, which take the address of the field.
// The unknown name is tried while the field holds "coin", so that a kept value can be told from a
// cleared one.
TEST(AudioClipField, ResolvesClipNamesThroughTheLibrary) {
    const FieldType& t = FieldTraits<AudioClipPtr>::type();
    EXPECT_EQ(t.kind, FieldKind::Asset);
    AudioClipPtr clip;
    t.setAssetName(&clip, "coin");
    ASSERT_TRUE(clip);
    EXPECT_EQ(t.getAssetName(&clip), "coin");
    t.setAssetName(&clip, "not_a_clip");
    EXPECT_EQ(t.getAssetName(&clip), "coin") << "an unknown name leaves the field as it was";
    t.setAssetName(&clip, "");
    EXPECT_FALSE(clip);
}

// ---- files ----

class ClipFileTest : public ::testing::Test {
protected:
    // The test's name is part of the folder's name, so the tests of this class do not write over
    // each other's files when run side by side.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("ragfight_clipfile_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// A PCM WAV of a 440 Hz sine at half scale.
    std::filesystem::path writeWav(const std::string& file, int rate, int channels, int bits, double seconds) {
        // The fraction is dropped: half a second at 11025 Hz gives 5512 frames.
        const uint32_t frames = uint32_t(seconds * rate);
        const uint16_t bytesPer = uint16_t(bits / 8);
        std::vector<uint8_t> data;
        for (uint32_t i = 0; i < frames; ++i) {
            double v = 0.5 * std::sin(2 * 3.14159265358979 * 440.0 * i / rate);
            for (int c = 0; c < channels; ++c) {
                // WAV stores 8-bit samples unsigned around 128 and 16-bit ones signed, low byte
                // first. A value of 0.5 becomes 192 in 8 bits and 16384 in 16.
                if (bits == 8) {
                    data.push_back(uint8_t(std::lround(128 + v * 127)));
                } else {
                    auto x = int16_t(std::lround(v * 32767));
                    data.push_back(uint8_t(x & 0xff));
                    data.push_back(uint8_t((x >> 8) & 0xff));
                }
            }
        }
        std::filesystem::path p = dir / file;
        std::ofstream out(p, std::ios::binary);
        // Writes numbers byte by byte, lowest first as WAV requires, whatever the byte order of
        // the machine.
        auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff)); };
        auto u16 = [&](uint16_t v) { out.put(char(v & 0xff)); out.put(char(v >> 8)); };
        out.write("RIFF", 4);
        // The size counts what follows this field: 36 bytes of header and then the samples. Half a
        // second at 22050 Hz, stereo, 16 bits has 44100 bytes of samples, so 44136 is written.
        u32(uint32_t(36 + data.size()));
        out.write("WAVEfmt ", 8);
        // The format part is 16 bytes long, and the 1 after it stands for plain PCM.
        u32(16);
        u16(1);
        u16(uint16_t(channels));
        u32(uint32_t(rate));
        // Bytes per second, then bytes per frame: 88200 and 4 for 22050 Hz, stereo, 16 bits.
        u32(uint32_t(rate * channels * bytesPer));
        u16(uint16_t(channels * bytesPer));
        u16(uint16_t(bits));
        out.write("data", 4);
        u32(uint32_t(data.size()));
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        // The stream closes as the function returns, so the file is complete before the caller
        // opens it.
        return p;
    }

    std::filesystem::path writeBytes(const std::string& file, const std::string& bytes) {
        std::filesystem::path p = dir / file;
        // The temporary stream is closed at the end of this statement. Zero bytes in the string
        // are written like any others.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    std::filesystem::path dir;
};

TEST_F(ClipFileTest, WavFilesLoadAtTheGameRate) {
    struct Case {
        int rate, channels, bits;
    };
    // The cases cover a doubled rate, an unchanged one and a fourfold one with 8-bit samples.
    // Channels are kept as they are in the file; only the rate is converted.
    for (Case c : {Case{22050, 2, 16}, Case{44100, 1, 16}, Case{11025, 1, 8}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " ch, " << c.bits << " bit");
        // A new library each time, because every case writes and loads the same "tone.wav".
        ClipLibrary lib;
        std::string error;
        // No name is passed, so the clip takes the file's name without its extension.
        AudioClipPtr clip = lib.loadFile(writeWav("tone.wav", c.rate, c.channels, c.bits, 0.5), {}, &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->name(), "tone");
        EXPECT_EQ(lib.find("tone"), clip);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), 44100);
        // Length and peak get some room, since converting the rate may shift both a little.
        EXPECT_NEAR(clip->length(), 0.5, 0.01);
        EXPECT_NEAR(clip->peak(), 0.5, 0.05);
    }
}

TEST_F(ClipFileTest, BadFilesAreReportedWithTheFileAndAddNothing) {
    struct Case {
        const char* what;
        std::filesystem::path path;
        const char* problem;
    };
    // The cut-off WAV ends right after the "fmt " mark. Its length of 16 is given explicitly,
    // because a string built from the bare literal would stop at the first zero byte, after 5
    // characters.
    const Case cases[] = {
        {"missing", dir / "absent.wav", "no such file"},
        {"cut-off WAV", writeBytes("cut.wav", std::string("RIFF\x10\0\0\0WAVEfmt ", 16)), "WAV"},
        {"not sound", writeBytes("notes.ogg", "these are not the samples you are looking for"), "decode"},
        {"empty", writeBytes("empty.ogg", ""), "decode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClipLibrary lib;
        std::string error;
        EXPECT_EQ(lib.loadFile(c.path, "x", &error), nullptr);
        // A library made here starts without the built-in clips, so anything a failed load left
        // behind would be counted.
        EXPECT_EQ(lib.size(), 0u);
        // The full path must be in the message, next to a fragment that tells the kind of failure.
        EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

} // namespace
} // namespace engine
