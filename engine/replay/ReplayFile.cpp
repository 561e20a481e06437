/*
 * Encodes replays into a compact binary file and reads them back with every field checked. Writer
 * and Reader handle the primitive values; StreamWriter and StreamReader build on them to store
 * each frame as its difference from the previous one. Those two keep matching state (clock
 * prediction, axis values, names given so far), so both must update it in the same way or later
 * frames decode wrongly. File wraps the stream in a header and a checksum: save writes what encode
 * produces, and load hands the bytes to parse, which also decodes the whole stream once.
 */
#include "engine/replay/ReplayFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <unistd.h>

#ifndef RAGFIGHT_VERSION
// Used when the build defines no version; it ends up in buildIdentity().
#define RAGFIGHT_VERSION "unversioned"
#endif

namespace engine::replay {
namespace {

constexpr char kMagic[4] = {'R', 'F', 'R', 'P'};

// Frame record flags.
constexpr uint8_t kClock = 1;      // a clock record follows
// Shifted left by the axis number: axis 0 uses 2 and axis 3 uses 16, just below kEvents.
constexpr uint8_t kAxisBit0 = 2;   // bits 1..4: that axis changed
constexpr uint8_t kEvents = 32;    // an event list follows
// Recognised by comparing the whole byte, so it cannot be combined with the other flags.
constexpr uint8_t kQuietRun = 128; // alone: a run of quiet frames (count, then their hash bytes)

// Clock record kinds.
constexpr uint8_t kClockMicros = 1; // whole microseconds: the change of the step, zigzag
constexpr uint8_t kClockStep = 2;   // a new step (f64), the prediction from now on
// The full reading (f64), for when neither shorter form gives back the exact same double.
constexpr uint8_t kClockAbsolute = 3;

// Axis values: a varint, 0 for 0, 1 for +1, 2 for -1, else 2 + the bits that changed from the
// axis's last value (a stick moving smoothly keeps its sign, exponent and top digits).
constexpr uint64_t kAxisZero = 0, kAxisPlus = 1, kAxisMinus = 2;

// Event kinds.
constexpr uint8_t kEventPress = 1, kEventAdvert = 2, kEventCheckpoint = 3, kEventAdRequest = 4, kEventAdAnswer = 5;
// The reader refuses larger phase bytes, so this has to follow the last FramePhase.
constexpr uint8_t kLastPhase = 10; // FramePhase::EndOfFrame

// Rounds to the nearest microsecond: 0.0166671 s becomes 16667.
int64_t micros(double seconds) { return std::llround(seconds * 1e6); }

// True only when dividing back gives the identical double. The reader does this same division, so
// the microsecond form loses nothing.
bool exactMicros(double now, int64_t m) { return static_cast<double>(m) / 1e6 == now; }

} // namespace

// These numbers choose the flag bit of an axis in the file, so renumbering them would change the
// meaning of existing replays. Unknown names give -1.
int axisIndex(std::string_view name) {
    if (name == "Horizontal") return 0;
    if (name == "Vertical") return 1;
    if (name == "Horizontal2") return 2;
    if (name == "Vertical2") return 3;
    return -1;
}

std::optional<std::string> Header::setting(std::string_view key) const {
    // With duplicate keys the first one wins.
    for (const auto& [k, v] : settings)
        if (k == key) return v;
    return std::nullopt;
}

// ---------------------------------------------------------------- primitives

void Writer::varint(uint64_t v) {
    // Seven bits per byte, lowest first, with the top bit saying that more follow. 300 becomes
    // 0xAC 0x02, and 0 still takes one byte.
    while (v >= 0x80) {
        m_out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    m_out.push_back(static_cast<uint8_t>(v));
}

void Writer::u32(uint32_t v) {
    // Lowest byte first by shifting, so the file is the same whatever the machine's byte order.
    for (int i = 0; i < 4; ++i) m_out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Writer::u64(uint64_t v) {
    for (int i = 0; i < 8; ++i) m_out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Writer::f32(float v) { u32(bitCast<uint32_t>(v)); }
void Writer::f64(double v) { u64(bitCast<uint64_t>(v)); }

void Writer::string(std::string_view s) {
    varint(s.size());
    m_out.insert(m_out.end(), s.begin(), s.end());
}

void Reader::fail(std::string_view what, std::string_view problem) {
    // Only the first problem is kept, since later ones usually follow from it. m_base turns the
    // position into an offset in the whole file.
    if (m_error.empty()) m_error = fmt::format("at byte {} ({}): {}", m_base + m_pos, what, problem);
}

bool Reader::need(size_t n, std::string_view what) {
    // After a failure every read returns zero or an empty value without moving on, so callers can
    // read several fields and check ok() once.
    if (!ok()) return false;
    // Compared by subtraction because m_pos + n could overflow for a huge n; m_pos never passes
    // m_size.
    if (m_size - m_pos < n) {
        fail(what, "the file ends early (it is cut short)");
        return false;
    }
    return true;
}

uint8_t Reader::byte(std::string_view what) {
    if (!need(1, what)) return 0;
    return m_data[m_pos++];
}

uint64_t Reader::varint(std::string_view what) {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (!need(1, what)) return 0;
        const uint8_t b = m_data[m_pos++];
        // The tenth byte has room for bit 63 alone, so anything above 1 would not fit in 64 bits.
        if (shift == 63 && b > 1) break;
        v |= static_cast<uint64_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) return v;
    }
    fail(what, "a number runs past 64 bits");
    return 0;
}

int64_t Reader::zigzag(std::string_view what) {
    const uint64_t v = varint(what);
    // Undoes the mapping that keeps small negative numbers short: 0, 1, 2, 3 stand for 0, -1, 1,
    // -2.
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

uint64_t Reader::count(std::string_view what, uint64_t max) {
    const size_t at = m_pos;
    const uint64_t v = varint(what);
    if (ok() && v > max) {
        // Steps back so that the error names the byte where the number starts. Checking the limit
        // here keeps a damaged count from driving a huge loop or allocation.
        m_pos = at;
        fail(what, fmt::format("{} is more than the {} a replay may hold", v, max));
        return 0;
    }
    return v;
}

uint32_t Reader::u32(std::string_view what) {
    if (!need(4, what)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(m_data[m_pos++]) << (8 * i);
    return v;
}

uint64_t Reader::u64(std::string_view what) {
    if (!need(8, what)) return 0;
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(m_data[m_pos++]) << (8 * i);
    return v;
}

float Reader::f32(std::string_view what) { return bitCast<float>(u32(what)); }
double Reader::f64(std::string_view what) { return bitCast<double>(u64(what)); }

std::string Reader::string(std::string_view what) {
    // If the count fails it returns 0, and need() then refuses because the reader is no longer ok,
    // so the result is empty.
    const uint64_t n = count(what, kMaxString);
    if (!need(static_cast<size_t>(n), what)) return {};
    std::string s(reinterpret_cast<const char*>(m_data + m_pos), static_cast<size_t>(n));
    m_pos += static_cast<size_t>(n);
    return s;
}

// ---------------------------------------------------------------- the frame stream

StreamWriter::StreamWriter(std::vector<uint8_t>& out, const ClockState& clock)
    : m_w(out), m_prevNow(clock.lastReal), m_step(clock.firstStep), m_prevMicros(micros(clock.lastReal)) {}

// Continues from another writer's state into a different buffer, with its unwritten quiet frames
// included. The copy can be finished while the original goes on with its open run; bytes already
// written are not copied.
StreamWriter::StreamWriter(const StreamWriter& o, std::vector<uint8_t>& out)
    : m_w(out), m_prevNow(o.m_prevNow), m_step(o.m_step), m_prevMicros(o.m_prevMicros),
      m_prevMicroStep(o.m_prevMicroStep), m_advert(o.m_advert), m_frames(o.m_frames), m_paths(o.m_paths),
      m_quietCount(o.m_quietCount) {
    std::copy(o.m_axes, o.m_axes + kAxes, m_axes);
    std::copy(o.m_quiet, o.m_quiet + o.m_quietCount, m_quiet);
}

// Writes the pending quiet frames as marker, count and one hash byte each, so three of them take 5
// bytes. Without any pending it writes nothing, because the reader refuses an empty run.
void StreamWriter::flushQuiet() {
    if (m_quietCount == 0) return;
    m_w.byte(kQuietRun);
    m_w.varint(static_cast<uint64_t>(m_quietCount));
    for (int i = 0; i < m_quietCount; ++i) m_w.byte(m_quiet[i]);
    m_quietCount = 0;
}

// Needed after the last frame: quiet frames still in the buffer would otherwise be missing from
// the stream.
void StreamWriter::finish() { flushQuiet(); }

void StreamWriter::frame(const Frame& f, const std::vector<std::string>& paths) {
    ++m_frames;
    uint8_t flags = 0;
    // The clock: nothing when it moved by the last step (the virtual clock, every frame).
    const int64_t m = micros(f.now);
    // The microsecond history is kept for every frame, whichever clock form is used, because a
    // later microsecond record builds on it.
    const int64_t microStep = m - m_prevMicros;
    uint8_t clockKind = 0;
    double step = 0;
    // Compared exactly, not within a tolerance: the reader computes this same sum, so leaving the
    // clock out gives back the identical time.
    if (m_prevNow + m_step != f.now) {
        step = f.now - m_prevNow;
        // The forms are tried from the shortest. A step is used only if adding it back gives f.now
        // exactly, which floating-point rounding can prevent; then the reading itself is stored.
        if (exactMicros(f.now, m)) clockKind = kClockMicros;
        else if (m_prevNow + step == f.now) clockKind = kClockStep;
        else clockKind = kClockAbsolute;
        flags |= kClock;
    }
    // Compares bits, so a change between 0.0 and -0.0 counts although the two are equal as floats.
    for (int a = 0; a < kAxes; ++a)
        if (bitCast<uint32_t>(f.axes[a]) != bitCast<uint32_t>(m_axes[a])) flags |= kAxisBit0 << a;
    const bool advertChanged = f.advertShowing != m_advert;
    const bool events = f.pressCount > 0 || advertChanged || f.hasCheckpoint || f.adRequestCount > 0 || f.adAnswerCount > 0;
    if (events) flags |= kEvents;

    if (flags == 0) {
        m_quiet[m_quietCount++] = f.hashByte;
        // A full buffer goes out as a run of its own, so a long quiet stretch becomes several
        // runs.
        if (m_quietCount == static_cast<int>(sizeof m_quiet)) flushQuiet();
        // Quiet frames move the clock history too. m_step stays, since the prediction was right.
        m_prevMicroStep = microStep;
        m_prevMicros = m;
        m_prevNow = f.now;
        return;
    }
    // Earlier quiet frames have to go out before this one to keep the stream in order.
    flushQuiet();
    m_w.byte(flags);
    if (flags & kClock) {
        m_w.byte(clockKind);
        // Only the change of the step is stored: after a step of 16667 µs, one of 16666 is written
        // as -1, a single byte.
        if (clockKind == kClockMicros) m_w.zigzag(microStep - m_prevMicroStep);
        else if (clockKind == kClockStep) m_w.f64(step);
        else m_w.f64(f.now);
        // The step just taken predicts the next frame's.
        m_step = step;
    }
    for (int a = 0; a < kAxes; ++a) {
        if (!(flags & (kAxisBit0 << a))) continue;
        const float v = f.axes[a];
        const uint32_t bits = bitCast<uint32_t>(v);
        // Only +0.0 has all bits clear. -0.0 falls through to the last branch, which keeps its
        // sign. That branch sees only changed axes, so the difference is not 0 and the code is at
        // least 3, clear of the short codes.
        if (bits == 0u) m_w.varint(kAxisZero);
        else if (v == 1.f) m_w.varint(kAxisPlus);
        else if (v == -1.f) m_w.varint(kAxisMinus);
        else m_w.varint(2 + static_cast<uint64_t>(bits ^ bitCast<uint32_t>(m_axes[a])));
        m_axes[a] = v;
    }
    if (events) {
        // Has to equal the number of events written below, because the reader takes exactly that
        // many before it expects the hash byte.
        m_w.varint(static_cast<uint64_t>(f.pressCount) + (advertChanged ? 1 : 0) + (f.hasCheckpoint ? 1 : 0) +
                   static_cast<uint64_t>(f.adRequestCount + f.adAnswerCount));
        // A name (a button's path, an advertiser) is written in full the first time, then by number.
        auto name = [&](uint32_t index) {
            // The first use of index 0 writes 0 and the text, later uses write 1. The reader
            // numbers names in the order they arrive, so a new name's index must equal m_paths.
            if (index >= m_paths) {
                m_w.varint(0);
                m_w.string(paths[index]);
                ++m_paths;
            } else {
                m_w.varint(index + 1);
            }
        };
        for (int i = 0; i < f.pressCount; ++i) {
            const Frame::Press& p = f.presses[i];
            m_w.byte(kEventPress);
            m_w.byte(p.phase);
            name(p.path);
        }
        for (int i = 0; i < f.adRequestCount; ++i) {
            const Frame::AdRequest& a = f.adRequests[i];
            m_w.byte(kEventAdRequest);
            m_w.byte(a.kind);
            // Filled is 1, answered inside is 2 and completed is 4, so an advert shown and closed
            // early within the call gives 3.
            m_w.byte(static_cast<uint8_t>((a.filled ? 1 : 0) | (a.answeredInside ? 2 : 0) | (a.completed ? 4 : 0)));
            m_w.byte(a.draws);
            // Written only when the answered-inside bit is set; the reader decides by that bit
            // whether a name follows.
            if (a.answeredInside) name(a.advertiser);
        }
        for (int i = 0; i < f.adAnswerCount; ++i) {
            const Frame::AdAnswer& a = f.adAnswers[i];
            m_w.byte(kEventAdAnswer);
            m_w.byte(a.phase);
            m_w.varint(a.request);
            m_w.byte(a.completed ? 1 : 0);
            name(a.advertiser);
        }
        if (advertChanged) {
            m_w.byte(kEventAdvert);
            m_w.byte(f.advertShowing ? 1 : 0);
            m_advert = f.advertShowing;
        }
        if (f.hasCheckpoint) {
            m_w.byte(kEventCheckpoint);
            m_w.u64(f.checkpoint);
        }
    }
    // Closes every frame that is not quiet; quiet frames have theirs in the run.
    m_w.byte(f.hashByte);
    m_prevMicroStep = microStep;
    m_prevMicros = m;
    m_prevNow = f.now;
}

// Starts from the same clock state as the writer. Names found on the way are appended to the
// caller's `paths`, and `base` is where the stream begins in the file, for error messages.
StreamReader::StreamReader(const uint8_t* data, size_t size, const ClockState& clock,
                           std::vector<std::string>& paths, size_t base)
    : m_r(data, size, base), m_paths(paths), m_prevNow(clock.lastReal), m_step(clock.firstStep),
      m_prevMicros(micros(clock.lastReal)) {}

// Fills `f` with the next frame. False means either the end of the stream or an error; ok() tells
// them apart.
bool StreamReader::next(Frame& f) {
    if (!m_r.ok()) return false;
    // Only the counts are reset, so array entries beyond them may still hold an earlier frame's
    // events.
    f.pressCount = 0;
    f.adRequestCount = 0;
    f.adAnswerCount = 0;
    f.hasCheckpoint = false;
    uint8_t flags = 0;
    // Inside a quiet run there is no flags byte: the frame keeps flags 0 and only its hash byte is
    // read.
    if (m_quietLeft == 0) {
        // The stream may end only here, between frames and outside a run. Running out of bytes
        // later is an error.
        if (m_r.remaining() == 0) return false;
        flags = m_r.byte("a frame's flags");
        if (flags == kQuietRun) {
            m_quietLeft = m_r.count("a run of quiet frames", kMaxFrames);
            if (m_r.ok() && m_quietLeft == 0) m_r.fail("a run of quiet frames", "the run is empty");
            if (!m_r.ok()) return false;
            flags = 0;
        } else if (flags & 64) {
            // The format gives bit 64 no meaning, and nothing says how much data would follow it,
            // so reading cannot go on.
            m_r.fail("a frame's flags", fmt::format("unknown flags {:#04x}", flags));
            return false;
        }
    }
    const bool quiet = m_quietLeft > 0;
    // Stands unless a clock record follows, and matches the sum the writer tested.
    double now = m_prevNow + m_step;
    if (flags & kClock) {
        const uint8_t kind = m_r.byte("a clock record");
        if (kind == kClockMicros) {
            const int64_t d = m_r.zigzag("a clock step");
            // With the last frame at 1000000 µs, a last step of 16667 and d = -1, this gives
            // 1016666, which is 1.016666 s.
            const int64_t m = m_prevMicros + m_prevMicroStep + d;
            now = static_cast<double>(m) / 1e6;
        } else if (kind == kClockStep) {
            now = m_prevNow + m_r.f64("a clock step");
        } else if (kind == kClockAbsolute) {
            now = m_r.f64("a clock reading");
        } else {
            m_r.fail("a clock record", fmt::format("unknown kind {}", kind));
        }
        // Put as a negated condition so that NaN fails as well. Two frames at the same time are
        // allowed.
        if (m_r.ok() && !(std::isfinite(now) && now >= m_prevNow && now - m_prevNow < 3600.0))
            m_r.fail("a clock record", "the clock goes back or jumps more than an hour");
        // Recomputed by the writer's own subtraction for every kind of record, so both sides
        // predict the next frame from the same step.
        m_step = now - m_prevNow;
    }
    for (int a = 0; a < kAxes; ++a) {
        if (!(flags & (kAxisBit0 << a))) continue;
        const uint64_t code = m_r.varint("an axis value");
        float v = 0;
        if (code == kAxisPlus) v = 1.f;
        else if (code == kAxisMinus) v = -1.f;
        else if (code > kAxisMinus && code - 2 <= 0xffffffffu)
            v = bitCast<float>(bitCast<uint32_t>(m_axes[a]) ^ static_cast<uint32_t>(code - 2));
        else if (code != kAxisZero) m_r.fail("an axis value", "the change runs past 32 bits");
        // Any bit pattern can come out of the XOR, so infinities, NaN and values out of range are
        // caught here.
        if (m_r.ok() && !(std::isfinite(v) && v >= -1.f && v <= 1.f))
            m_r.fail("an axis value", "not a number from -1 to 1");
        m_axes[a] = v;
    }
    if (flags & kEvents) {
        const uint64_t n = m_r.count("a frame's event count", kMaxEventsPerFrame);
        // The writer sets the events flag only when it has something to list, so an empty list
        // means damage.
        if (m_r.ok() && n == 0) m_r.fail("a frame's event count", "an event list is empty");
        for (uint64_t i = 0; i < n && m_r.ok(); ++i) {
            const uint8_t kind = m_r.byte("an event");
            // A name given in full the first time, then by its number.
            auto name = [&](std::string_view what) -> uint32_t {
                // 0 announces a new name in full; otherwise this is the name's number counted from
                // 1, while the returned index counts from 0.
                const uint64_t ref = m_r.count(what, kMaxPaths);
                if (!m_r.ok()) return 0;
                if (ref == 0) {
                    if (m_paths.size() >= kMaxPaths) {
                        m_r.fail(what, "more names than a replay may hold");
                        return 0;
                    }
                    std::string text = m_r.string(what);
                    if (m_r.ok() && text.empty()) m_r.fail(what, "the name is empty");
                    m_paths.push_back(std::move(text));
                    return static_cast<uint32_t>(m_paths.size() - 1);
                }
                // A number is valid only for names already read, which keeps every returned index
                // inside m_paths.
                if (ref > m_paths.size()) {
                    m_r.fail(what, fmt::format("name {} is used before it is given", ref));
                    return 0;
                }
                return static_cast<uint32_t>(ref - 1);
            };
            const bool adEvent = kind == kEventAdRequest || kind == kEventAdAnswer;
            // Checked before the event is read, because the frame's advert arrays hold kMaxAds
            // entries each.
            if (adEvent && (kind == kEventAdRequest ? f.adRequestCount : f.adAnswerCount) >= Frame::kMaxAds) {
                m_r.fail("an advert event", "more adverts in one frame than a replay may hold");
                break;
            }
            if (kind == kEventPress) {
                Frame::Press p;
                p.phase = m_r.byte("a press's frame phase");
                if (m_r.ok() && p.phase > kLastPhase) m_r.fail("a press's frame phase", "no such phase");
                p.path = name("a press's button path");
                f.presses[f.pressCount++] = p;
            } else if (kind == kEventAdRequest) {
                Frame::AdRequest a;
                a.kind = m_r.byte("an advert request's kind");
                if (m_r.ok() && a.kind > 1) m_r.fail("an advert request's kind", "neither an interstitial nor a rewarded video");
                const uint8_t bits = m_r.byte("an advert request's answer");
                if (m_r.ok() && bits > 7) m_r.fail("an advert request's answer", "unknown flags");
                a.filled = bits & 1;
                a.answeredInside = bits & 2;
                a.completed = bits & 4;
                a.draws = m_r.byte("an advert request's draws");
                // A request not answered inside the call has no name in the stream; reading one
                // here would take bytes of the next event.
                if (a.answeredInside) a.advertiser = name("an advertiser's name");
                f.adRequests[f.adRequestCount++] = a;
            } else if (kind == kEventAdAnswer) {
                Frame::AdAnswer a;
                a.phase = m_r.byte("an advert answer's frame phase");
                if (m_r.ok() && a.phase > kLastPhase) m_r.fail("an advert answer's frame phase", "no such phase");
                a.request = static_cast<uint32_t>(m_r.count("an advert answer's request", 1u << 20));
                const uint8_t done = m_r.byte("an advert answer");
                if (m_r.ok() && done > 1) m_r.fail("an advert answer", "neither 0 nor 1");
                a.completed = done == 1;
                a.advertiser = name("an advertiser's name");
                f.adAnswers[f.adAnswerCount++] = a;
            } else if (kind == kEventAdvert) {
                const uint8_t v = m_r.byte("the advert flag");
                if (m_r.ok() && v > 1) m_r.fail("the advert flag", "neither 0 nor 1");
                m_advert = v == 1;
            } else if (kind == kEventCheckpoint) {
                f.hasCheckpoint = true;
                f.checkpoint = m_r.u64("a world hash");
            } else {
                // Events carry no length, so one of unknown kind cannot be skipped.
                m_r.fail("an event", fmt::format("unknown kind {}", kind));
            }
        }
    }
    // Comes from the run for a quiet frame and from the end of the record for others.
    f.hashByte = m_r.byte("a frame's hash");
    if (quiet) --m_quietLeft;
    // Returns before the frame is counted, so frames() + 1 is the number of the bad frame in
    // parse's message.
    if (!m_r.ok()) return false;
    // Derived from the final time for every clock form, as the writer does, so the next
    // microsecond record starts from the same history.
    const int64_t m = micros(now);
    m_prevMicroStep = m - m_prevMicros;
    m_prevMicros = m;
    m_prevNow = now;
    f.now = now;
    std::copy(m_axes, m_axes + kAxes, f.axes);
    f.advertShowing = m_advert;
    ++m_frames;
    return true;
}

// ---------------------------------------------------------------- the whole file

uint64_t fnv1a64(const void* data, size_t size, uint64_t h) {
    const auto* p = static_cast<const uint8_t*>(data);
    // FNV-1a: XOR first, then multiply, with the wrap past 64 bits intended. Passing an earlier
    // result as `h` continues that hash, as contentHash does.
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

namespace {
uint32_t fnv1a32(const uint8_t* p, size_t size) {
    // The 32-bit FNV-1a, used as the file's checksum against accidental damage.
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}
} // namespace

// The order of the writes is the file format and parse reads in the same order; a change to one
// needs the same change in the other and a new kVersion.
std::vector<uint8_t> File::encode() const {
    std::vector<uint8_t> out;
    out.reserve(stream.size() + 4096);
    Writer w(out);
    for (char c : kMagic) w.byte(static_cast<uint8_t>(c));
    w.byte(kVersion);
    const Header& h = header;
    w.string(h.build);
    w.string(h.platform);
    w.u64(h.contentHash);
    w.string(h.scene);
    w.u64(h.seed);
    w.varint(h.randomState.size());
    for (uint64_t v : h.randomState) w.u64(v);
    w.byte(h.loadsInFirstFrame ? 1 : 0);
    const ClockState& c = h.clock;
    for (double d : {c.time, c.fixedTime, c.unscaledTime, c.realtimeSinceStartup, c.playRealtime, c.lastReal, c.firstStep})
        w.f64(d);
    for (float f : {c.timeScale, c.fixedDeltaTime, c.maximumDeltaTime, c.stepLength}) w.f32(f);
    w.zigzag(c.frameCount);
    w.byte(c.held ? 1 : 0);
    w.varint(h.settings.size());
    for (const auto& [k, v] : h.settings) {
        w.string(k);
        w.string(v);
    }
    // Stored as the header has it. parse counts the frames in the stream and refuses the file if
    // the two differ.
    w.varint(h.frames);
    w.varint(h.checkpointEvery);
    w.varint(stream.size());
    out.insert(out.end(), stream.begin(), stream.end());
    // Covers everything written so far, magic and version included; its own four bytes are not
    // part of it.
    w.u32(fnv1a32(out.data(), out.size()));
    return out;
}

// Returns the file only if all of it is consistent; otherwise nullopt, with `error` set to the
// first problem found.
std::optional<File> File::parse(const uint8_t* data, size_t size, std::string& error) {
    if (size < 5 || std::memcmp(data, kMagic, 4) != 0) {
        error = "not a replay (it does not start with RFRP)";
        return std::nullopt;
    }
    // Checked before anything else is read, since the layout of the rest depends on the version.
    if (data[4] != kVersion) {
        error = fmt::format("replay format {} is not the {} this build reads", data[4], kVersion);
        return std::nullopt;
    }
    // Four bytes of magic, one of version and four of checksum. Below 9 the subtractions that
    // follow would wrap around.
    if (size < 9) {
        error = "the file ends early (it is cut short)";
        return std::nullopt;
    }
    const uint32_t stored = static_cast<uint32_t>(data[size - 4]) | static_cast<uint32_t>(data[size - 3]) << 8 |
                            static_cast<uint32_t>(data[size - 2]) << 16 | static_cast<uint32_t>(data[size - 1]) << 24;
    // Leaves out the magic and version in front and the checksum behind. The base of 5 makes error
    // positions count from the start of the file.
    Reader r(data + 5, size - 9, 5);
    File file;
    Header& h = file.header;
    h.build = r.string("the build identity");
    h.platform = r.string("the platform");
    h.contentHash = r.u64("the content hash");
    h.scene = r.string("the scene name");
    if (r.ok() && h.scene.empty()) r.fail("the scene name", "the name is empty");
    h.seed = r.u64("the seed");
    const uint64_t words = r.count("the generator state's length", kMaxRandomWords);
    // Stops at the first failed read instead of filling the vector with zeros up to the promised
    // count.
    for (uint64_t i = 0; i < words && r.ok(); ++i) h.randomState.push_back(r.u64("the generator state"));
    const uint8_t load = r.byte("how the scene is loaded");
    if (r.ok() && load > 1) r.fail("how the scene is loaded", "neither 0 nor 1");
    h.loadsInFirstFrame = load == 1;
    ClockState& c = h.clock;
    for (double* d : {&c.time, &c.fixedTime, &c.unscaledTime, &c.realtimeSinceStartup, &c.playRealtime, &c.lastReal,
                      &c.firstStep}) {
        *d = r.f64("the clocks");
        // NaN fails these comparisons too, so a bad clock cannot get into playback.
        if (r.ok() && !(std::isfinite(*d) && *d >= 0 && *d < 1e9)) r.fail("the clocks", "a time is not a sane number of seconds");
    }
    for (float* f : {&c.timeScale, &c.fixedDeltaTime, &c.maximumDeltaTime, &c.stepLength}) {
        *f = r.f32("the time scale and steps");
        if (r.ok() && !(std::isfinite(*f) && *f >= 0 && *f <= 100))
            r.fail("the time scale and steps", "not a sane number");
    }
    c.frameCount = r.zigzag("the frame count at the start");
    if (r.ok() && c.frameCount < 0) r.fail("the frame count at the start", "it is negative");
    const uint8_t held = r.byte("the advert hold");
    if (r.ok() && held > 1) r.fail("the advert hold", "neither 0 nor 1");
    c.held = held == 1;
    const uint64_t settings = r.count("the number of settings", kMaxSettings);
    for (uint64_t i = 0; i < settings && r.ok(); ++i) {
        std::string k = r.string("a setting's name");
        std::string v = r.string("a setting's value");
        h.settings.emplace_back(std::move(k), std::move(v));
    }
    h.frames = r.count("the number of frames", kMaxFrames);
    if (r.ok() && h.frames == 0) r.fail("the number of frames", "a replay needs at least one frame");
    h.checkpointEvery = static_cast<uint32_t>(r.count("the checkpoint spacing", 1u << 20));
    if (r.ok() && h.checkpointEvery == 0) r.fail("the checkpoint spacing", "it is 0");
    const uint64_t streamBytes = r.count("the frame stream's length", kMaxStreamBytes);
    if (r.ok() && streamBytes > r.remaining())
        r.fail("the frame stream's length", fmt::format("{} bytes are promised but only {} follow (the file is cut short)",
                                                         streamBytes, r.remaining()));
    if (!r.ok()) {
        error = r.error();
        return std::nullopt;
    }
    // More promised than present was refused above, so the stream can only be shorter here and the
    // subtraction in the message cannot wrap.
    if (streamBytes != r.remaining()) {
        error = fmt::format("{} bytes follow the frame stream where only the checksum belongs", r.remaining() - streamBytes);
        return std::nullopt;
    }
    // Compared after the header has been read, so a file cut short gets the more precise message
    // instead of a checksum mismatch.
    if (fnv1a32(data, size - 4) != stored) {
        error = "the checksum does not match (the file is damaged)";
        return std::nullopt;
    }
    const uint8_t* s = data + 5 + r.position();
    file.stream.assign(s, s + streamBytes);
    // The whole stream is read once now, so playback meets no bad frame later.
    StreamReader frames(file.stream.data(), file.stream.size(), h.clock, file.paths, 5 + r.position());
    Frame f;
    while (frames.next(f)) {
        // One frame too many is enough to prove the header wrong; the comparison below reports it
        // without decoding the rest.
        if (frames.frames() > h.frames) break;
    }
    if (!frames.ok()) {
        error = fmt::format("in frame {} of the stream, {}", frames.frames() + 1, frames.error());
        return std::nullopt;
    }
    if (frames.frames() != h.frames) {
        error = fmt::format("the header says {} frames but the stream holds {}", h.frames, frames.frames());
        return std::nullopt;
    }
    return file;
}

std::optional<File> File::load(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = fmt::format("{}: cannot read it: {}", path.string(), ec.message());
        return std::nullopt;
    }
    // Checked before the buffer is allocated. The extra 1 MiB leaves room for the header and
    // checksum around the largest stream.
    if (size > kMaxStreamBytes + (1u << 20)) {
        error = fmt::format("{}: {} bytes is far larger than any replay", path.string(), size);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = fmt::format("{}: cannot read it", path.string());
        return std::nullopt;
    }
    std::string why;
    auto file = parse(bytes.data(), bytes.size(), why);
    // parse knows nothing of the path, so it is put in front of the reason here.
    if (!file) error = fmt::format("{}: {}", path.string(), why);
    return file;
}

// Writes a temporary file, syncs it and then renames it over the target, so an existing replay
// stays whole until the new one is complete. On failure it returns false with the reason in
// `error`.
bool File::save(const std::filesystem::path& path, std::string& error) const {
    const std::vector<uint8_t> bytes = encode();
    // Next to the target, because a rename works only within one file system.
    const std::filesystem::path tmp = std::filesystem::path(path).concat(".tmp");
    ::unlink(tmp.c_str());
    // O_EXCL insists on a newly created file, which is why a leftover from an interrupted save is
    // removed first.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = fmt::format("cannot create {}: {}", tmp.string(), std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal interrupted the write before any byte was taken, so it is tried again. A short
        // write goes on from `done`.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename; otherwise a power cut could leave the final name
    // on an incomplete file.
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    // Kept now because close and unlink may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (!written) {
        ::unlink(tmp.c_str());
        error = fmt::format("cannot write {}: {}", tmp.string(), std::strerror(err));
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = fmt::format("cannot rename {} onto {}: {}", tmp.string(), path.string(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename survives a power cut once the folder is synced.
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // Best effort: the replay is already in place, so a folder that cannot be opened or synced
    // does not make the save fail.
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

uint64_t contentHash(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error code overloads do not throw: a missing folder yields no files, and the result is
    // then the hash of the starting label alone.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory order differs between systems and runs; sorting makes equal folders hash equally.
    std::sort(files.begin(), files.end());
    uint64_t h = fnv1a64("content", 7);
    std::vector<char> buffer;
    for (const auto& f : files) {
        // Relative with forward slashes, so the hash does not depend on where the folder lies.
        const std::string rel = std::filesystem::relative(f, dir, ec).generic_string();
        // The + 1 takes in the terminating zero, which separates name from contents: "ab" holding
        // "c" hashes different bytes from "a" holding "bc".
        h = fnv1a64(rel.data(), rel.size() + 1, h);
        std::ifstream in(f, std::ios::binary);
        buffer.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        h = fnv1a64(buffer.data(), buffer.size(), h);
    }
    return h;
}

std::string buildIdentity() { return std::string("ragfight ") + RAGFIGHT_VERSION; }

// Gives for example "desktop libstdc++". The standard library matters to a replay because the
// random distributions of <random> may turn the same generator state into different values in each
// implementation.
std::string platformIdentity() {
#if defined(__EMSCRIPTEN__)
    std::string p = "browser";
#else
    std::string p = "desktop";
#endif
#if defined(_LIBCPP_VERSION)
    p += " libc++";
#elif defined(__GLIBCXX__)
    p += " libstdc++";
#endif
    return p;
}

} // namespace engine::replay
