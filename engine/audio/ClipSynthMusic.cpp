// Background loops from a few simple instruments: a plucked bass, soft keys, a pad, a square
// lead, a bell and a small drum kit. Each loop is a whole number of bars at a tempo whose beat
// is a whole number of samples; notes that ring past the end wrap round to the start, so the
// loop joins without a seam.
#include "engine/audio/ClipSynth.h"
#include "engine/audio/SynthKit.h"

#include <map>
#include <tuple>

namespace engine::synth {
namespace {

// The peak that Song::finish() scales the whole loop to, so the gains passed to note() and drum()
// set only the balance between parts. Doubling all of them in a song would give the same loop.
constexpr float kMusicPeak = 0.7f;

enum class Instrument { Bass, Keys, Pad, Lead, Bell };

/// Renders one note (its held part plus its release tail) as mono samples.
std::vector<float> renderNote(Instrument inst, double note, double seconds) {
    const Tables& tb = Tables::get();
    const double hz = midiHz(note);
    double release = 0.03;
    // The release is picked before the buffer is sized, because the tail is part of the rendered
    // length. It also sets how far a note overlaps whatever follows it.
    switch (inst) {
    case Instrument::Bass: release = 0.03; break;
    case Instrument::Keys: release = 0.08; break;
    case Instrument::Pad: release = 0.3; break;
    case Instrument::Lead: release = 0.05; break;
    case Instrument::Bell: release = 0.08; break;
    }
    // A menu pad of 3.9 beats at 100 BPM is held for 2.34 s and rendered for 2.64 s. Its bar lasts
    // 2.4 s, so the last 0.24 s sounds under the next chord.
    std::vector<float> out(secondsToFrames(seconds + release));
    LowPass lp;
    // Pad and Lead keep one cutoff for the whole note. Bass moves its cutoff on every sample in
    // the loop below, and Keys and Bell do not go through the filter.
    if (inst == Instrument::Pad) lp.setCutoff(1000);
    if (inst == Instrument::Lead) lp.setCutoff(2600);
    // Seven cents, a ratio of about 1.00405. Keys add a second oscillator this much sharp and Pad
    // one this much flat; at 440 Hz the sharp one runs near 441.8 Hz, a slow beating that thickens
    // the tone.
    const double detune = std::pow(2.0, 7.0 / 1200.0);
    double p1 = 0, p2 = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Full level while the note is held, then a straight line down to zero across the release.
        // Without it the sustained instruments would be cut off mid-wave and click.
        float tail = t < seconds ? 1.f : static_cast<float>(1.0 - (t - seconds) / release);
        float v = 0;
        switch (inst) {
        case Instrument::Bass: {
            p1 += hz / kRate;
            // The cutoff starts at 1720 Hz and sinks towards 220 Hz, so the bright pluck lasts
            // only for the first moments of the note.
            lp.setCutoff(220 + 1500 * std::exp(-t / 0.07));
            v = lp(tb.saw.at(p1)) * attackRamp(t, 0.003) * (0.55f + 0.45f * decay(t, 0.12));
            break;
        }
        case Instrument::Keys: {
            p1 += hz / kRate;
            p2 += hz * detune / kRate;
            v = 0.5f * (tb.keys.at(p1) + tb.keys.at(p2)) * attackRamp(t, 0.002) * decay(t, 0.45);
            break;
        }
        case Instrument::Pad: {
            p1 += hz / kRate;
            p2 += hz / detune / kRate;
            v = lp(0.5f * (tb.saw.at(p1) + tb.saw.at(p2))) * attackRamp(t, 0.12);
            break;
        }
        case Instrument::Lead: {
            // Vibrato of 0.4 % either way waits for 0.12 s, so short notes stay almost plain. It
            // bends the phase step, not the phase itself, which keeps the wave continuous when the
            // vibrato sets in.
            double vib = t > 0.12 ? 0.004 * std::sin(kTwoPi * 5.5 * t) : 0.0;
            p1 += hz * (1.0 + vib) / kRate;
            v = lp(tb.square.at(p1)) * attackRamp(t, 0.008) * (0.75f + 0.25f * decay(t, 0.1));
            break;
        }
        case Instrument::Bell: {
            p1 += hz / kRate;
            // The added sine runs at three times the note's frequency and has a shorter decay time
            // than the note, so it colours mainly the strike.
            v = (tb.keys.at(p1) + 0.25f * tb.sine.at(3.0 * p1) * decay(t, 0.08)) * attackRamp(t, 0.002) *
                decay(t, 0.35);
            break;
        }
        }
        out[i] = v * tail;
    }
    return out;
}

enum class Drum { Kick, Snare, Hat, OpenHat, Clap };

// Renders one hit at full level as mono. Song::drum() keeps the result and applies gain and pan
// while mixing, so each kind of drum is rendered at most once per song.
std::vector<float> renderDrum(Drum d) {
    const Tables& tb = Tables::get();
    // The seed comes from the enum value, so each drum has its own noise and repeats it on every
    // run. Reordering Drum would change the sound of the kit.
    Noise noise(0xd0000000u + static_cast<uint32_t>(d));
    std::vector<float> out;
    switch (d) {
    case Drum::Kick: {
        out.resize(secondsToFrames(0.35));
        double phase = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // The pitch drops from 138 Hz towards 48 Hz. Adding up small phase steps keeps the
            // sine unbroken while its frequency moves.
            phase += (48 + 90 * std::exp(-t / 0.035)) / kRate;
            float v = tb.sine.at(phase) * decay(t, 0.15) * attackRamp(t, 0.001) + 0.3f * noise.next() * decay(t, 0.003);
            out[i] = std::tanh(1.3f * v);
        }
        break;
    }
    case Drum::Snare: {
        out.resize(secondsToFrames(0.25));
        HighPass hp;
        hp.setCutoff(1200);
        LowPass lp;
        lp.setCutoff(7000);
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // A short 185 Hz tone gives the drum its body, and noise held roughly between 1200 and
            // 7000 Hz gives the rattle.
            out[i] = 0.5f * tb.sine.at(185.0 * t) * decay(t, 0.05) + 0.8f * lp(hp(noise.next())) * decay(t, 0.07);
        }
        break;
    }
    case Drum::Hat:
    case Drum::OpenHat: {
        // Both hats share this code and differ in decay time, length and noise seed. An open hat
        // is not cut short by a later closed one: the hits are simply summed.
        double tau = d == Drum::Hat ? 0.015 : 0.08;
        out.resize(secondsToFrames(d == Drum::Hat ? 0.06 : 0.3));
        HighPass hp;
        hp.setCutoff(7000);
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            out[i] = hp(noise.next()) * decay(t, tau);
        }
        break;
    }
    case Drum::Clap: {
        out.resize(secondsToFrames(0.25));
        HighPass hp;
        hp.setCutoff(900);
        LowPass lp;
        lp.setCutoff(3500);
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // Three quick claps blur into one.
            double since = t < 0.01 ? t : t < 0.02 ? t - 0.01 : t - 0.02;
            // The envelope restarts at 10 ms and 20 ms: at t = 0.015 the time since the last clap
            // is 0.005. The first two claps die away fast and the third has the long tail.
            out[i] = lp(hp(noise.next())) * decay(since, t < 0.02 ? 0.004 : 0.06);
        }
        break;
    }
    }
    return out;
}

/// A stereo loop being written: notes and drum hits are mixed in by beat, wrapping at the end.
class Song {
public:
    Song(double bpm, int beats) : m_bpm(bpm) {
        // frameAt() divides by m_bpm, so the tempo has to be set first. The frame count must come
        // out above zero, because mix() takes positions modulo it.
        m_frames = frameAt(beats);
        m_left.assign(m_frames, 0.f);
        m_right.assign(m_frames, 0.f);
    }

    // Each position is rounded from the start of the loop, so errors do not add up from beat to
    // beat. One beat is 26460 frames at 100 BPM, 18900 at 140 and 21000 at 126.
    size_t frameAt(double beat) const { return static_cast<size_t>(std::llround(beat * 60.0 / m_bpm * kRate)); }
    double seconds(double beats) const { return beats * 60.0 / m_bpm; }

    /// Adds a note `lengthBeats` long at `beat`; `pan` from -1 (left) to 1 (right).
    void note(Instrument inst, double beat, double lengthBeats, double midi, float gain, float pan = 0.f) {
        // Gain and pan are left out of the key because mix() applies them, so repeats of a note at
        // other levels share one rendering. Length in beats is enough, as the tempo is fixed for
        // the song's lifetime.
        auto key = std::make_tuple(inst, midi, lengthBeats);
        auto it = m_noteCache.find(key);
        if (it == m_noteCache.end()) it = m_noteCache.emplace(key, renderNote(inst, midi, seconds(lengthBeats))).first;
        mix(it->second, frameAt(beat), gain, pan);
    }

    void drum(Drum d, double beat, float gain, float pan = 0.f) {
        auto it = m_drumCache.find(d);
        if (it == m_drumCache.end()) it = m_drumCache.emplace(d, renderDrum(d)).first;
        mix(it->second, frameAt(beat), gain, pan);
    }

    /// Interleaved stereo, peak-normalised, with the edges faded over a few milliseconds.
    std::vector<float> finish() const {
        std::vector<float> out(m_frames * 2);
        for (size_t i = 0; i < m_frames; ++i) {
            out[2 * i] = m_left[i];
            out[2 * i + 1] = m_right[i];
        }
        // Both channels are scaled together, which keeps the panning intact. This must wait until
        // everything is mixed, since the summed parts may go well past 1 before it.
        normalise(out, kMusicPeak);
        fadeEnds(out, 2, secondsToFrames(0.003));
        return out;
    }

private:
    void mix(const std::vector<float>& mono, size_t start, float gain, float pan) {
        // Equal-power pan.
        double angle = (static_cast<double>(pan) + 1.0) * 0.25 * 3.14159265358979;
        // Pan -1 gives angle 0 and sound on the left only; pan 0 gives 45 degrees and about 0.707
        // of the gain on each side. The squares of the two gains add up to the same power at every
        // position.
        float gl = gain * static_cast<float>(std::cos(angle));
        float gr = gain * static_cast<float>(std::sin(angle));
        // A start at or beyond the end lands back inside the loop, so beat 16 of a 16-beat song is
        // beat 0.
        size_t at = start % m_frames;
        for (float s : mono) {
            m_left[at] += s * gl;
            m_right[at] += s * gr;
            // Wrapping sample by sample carries the tail of a late note into the opening of the
            // loop, where it is heard when the loop repeats.
            if (++at == m_frames) at = 0;
        }
    }

    double m_bpm;
    size_t m_frames = 0;
    std::vector<float> m_left, m_right;
    std::map<std::tuple<Instrument, double, double>, std::vector<float>> m_noteCache;
    std::map<Drum, std::vector<float>> m_drumCache;
};

struct Chord {
    int bass;                 ///< MIDI note of the bass root
    std::array<int, 3> tones; ///< MIDI notes of the chord voicing
};

// Beats count from the start of the bar, not of the song; the caller adds the bar's offset.
struct Tone {
    double beat, length;
    int midi;
};

} // namespace

std::vector<float> musicMenu() {
    // Easy-going C major at 100 BPM, four bars: pad, plucked bass, a bell arpeggio, light drums.
    Song song(100, 16);
    const Chord bars[] = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}};
    const int arp[] = {0, 1, 2, 3, 2, 1, 0, 1}; // 3 = the root an octave up
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = bars[bar];
        double b0 = bar * 4.0;
        for (int k = 0; k < 3; ++k) song.note(Instrument::Pad, b0, 3.9, c.tones[k], 0.16f, -0.4f + 0.4f * k);
        song.note(Instrument::Bass, b0, 1.4, c.bass - 12, 0.55f);
        song.note(Instrument::Bass, b0 + 1.5, 0.45, c.bass - 12, 0.45f);
        // Five below the written bass is a fifth above the low root: in the first bar the line
        // uses 36, 43 and 48.
        song.note(Instrument::Bass, b0 + 2, 0.9, c.bass - 5, 0.5f);
        song.note(Instrument::Bass, b0 + 3, 0.45, c.bass, 0.4f);
        song.note(Instrument::Bass, b0 + 3.5, 0.45, c.bass - 5, 0.4f);
        for (int e = 0; e < 8; ++e) {
            // Index 3 lies outside the voicing, so it is handled before the lookup. It raises the
            // lowest tone by an octave, which need not be the chord's root: in the third bar 57
            // becomes 69, an A over an F bass.
            int tone = arp[e] == 3 ? c.tones[0] + 12 : c.tones[static_cast<size_t>(arp[e])];
            song.note(Instrument::Bell, b0 + 0.5 * e, 0.45, tone + 12, 0.2f, e % 2 ? 0.45f : -0.45f);
        }
        song.drum(Drum::Kick, b0, 0.6f);
        song.drum(Drum::Kick, b0 + 2, 0.5f);
        if (bar % 2) song.drum(Drum::Kick, b0 + 2.5, 0.35f);
        song.drum(Drum::Clap, b0 + 1, 0.2f, 0.1f);
        song.drum(Drum::Clap, b0 + 3, 0.2f, 0.1f);
        for (int e = 0; e < 8; ++e) song.drum(Drum::Hat, b0 + 0.5 * e, e % 2 ? 0.12f : 0.07f, 0.3f);
    }
    return song.finish();
}

std::vector<float> musicFight() {
    // Driving A minor at 140 BPM, eight bars: pumping octave bass, off-beat key stabs,
    // a square lead, four-on-the-floor drums with a snare fill into the loop.
    Song song(140, 32);
    const Chord bars[] = {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}},
                          {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}, {40, {56, 59, 64}}};
    // One row for each entry of bars. The lengths in a row add up to four beats, so the melody
    // runs on without rests.
    const std::vector<Tone> lead[] = {
        {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 0.5, 72}, {2.5, 0.5, 74}, {3, 1, 76}},
        {{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 1, 72}, {3, 1, 69}},
        {{0, 1.5, 79}, {1.5, 0.5, 76}, {2, 0.5, 74}, {2.5, 0.5, 72}, {3, 1, 76}},
        {{0, 2, 74}, {2, 0.5, 71}, {2.5, 0.5, 74}, {3, 1, 79}},
        {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 0.5, 72}, {2.5, 0.5, 74}, {3, 1, 76}},
        {{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 0.5, 77}, {2.5, 0.5, 79}, {3, 1, 81}},
        {{0, 1, 79}, {1, 1, 74}, {2, 1, 71}, {3, 1, 74}},
        {{0, 2, 76}, {2, 1, 80}, {3, 1, 83}},
    };
    const int octave[] = {0, 0, 12, 0, 0, 12, 0, 12};
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = bars[bar];
        double b0 = bar * 4.0;
        // A length of 0.42 beats is 0.18 s, or 0.21 s with the release, just under the 0.214 s to
        // the next note. The bass therefore pulses instead of smearing.
        for (int e = 0; e < 8; ++e) song.note(Instrument::Bass, b0 + 0.5 * e, 0.42, c.bass - 12 + octave[e], 0.5f);
        for (int s = 0; s < 4; ++s)
            for (int k = 0; k < 3; ++k)
                song.note(Instrument::Keys, b0 + s + 0.5, 0.25, c.tones[k] + 12, 0.11f, -0.3f + 0.3f * k);
        for (const Tone& t : lead[bar]) song.note(Instrument::Lead, b0 + t.beat, t.length * 0.95, t.midi, 0.13f, 0.15f);
        for (int s = 0; s < 4; ++s) song.drum(Drum::Kick, b0 + s, 0.6f);
        song.drum(Drum::Snare, b0 + 1, 0.42f, -0.05f);
        song.drum(Drum::Snare, b0 + 3, 0.42f, -0.05f);
        for (int e = 0; e < 8; ++e)
            song.drum(e % 2 ? Drum::OpenHat : Drum::Hat, b0 + 0.5 * e, e % 2 ? 0.07f : 0.1f, 0.35f);
    }
    // The last bar already has a snare on beat 31, so these hits at 31.25, 31.5 and 31.75 complete
    // a run of sixteenths. Gains of 0.25, 0.31 and 0.37 build towards the restart.
    for (int k = 0; k < 3; ++k) song.drum(Drum::Snare, 31.25 + 0.25 * k, 0.25f + 0.06f * k, -0.05f);
    return song.finish();
}

std::vector<float> musicFight2() {
    // Dramatic D minor at 126 BPM, eight bars: syncopated bass, pad chords, a sixteenth-note
    // arpeggio in the second half, broken-beat drums with claps.
    Song song(126, 32);
    const Chord bars[] = {{38, {62, 65, 69}}, {34, {62, 65, 70}}, {36, {60, 64, 67}}, {33, {61, 64, 69}},
                          {38, {62, 65, 69}}, {34, {62, 65, 70}}, {31, {62, 67, 70}}, {33, {61, 64, 69}}};
    struct Hit {
        double beat, length;
        int offset;
    };
    // Offsets are semitones above the chord's bass: 12 is the octave and 7 the fifth. Starts three
    // sixteenths apart pull against the beat.
    const Hit bassLine[] = {{0, 0.7, 0}, {0.75, 0.7, 0}, {1.5, 0.45, 12}, {2, 0.7, 0}, {2.75, 0.7, 0}, {3.5, 0.45, 7}};
    const int arp[] = {0, 1, 2, 1};
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = bars[bar];
        double b0 = bar * 4.0;
        for (const Hit& h : bassLine) song.note(Instrument::Bass, b0 + h.beat, h.length, c.bass + h.offset, 0.55f);
        for (int k = 0; k < 3; ++k) song.note(Instrument::Pad, b0, 3.9, c.tones[k] - 12, 0.12f, -0.5f + 0.5f * k);
        // The halves share bass and pads; the first has off-beat key stabs, and from the fifth bar
        // the arpeggio replaces them. In that bar each beat plays 74, 77, 81, 77, swinging left
        // and right.
        if (bar >= 4)
            for (int q = 0; q < 16; ++q)
                song.note(Instrument::Lead, b0 + 0.25 * q, 0.2, c.tones[static_cast<size_t>(arp[q % 4])] + 12, 0.08f,
                          q % 2 ? 0.4f : -0.4f);
        else
            for (double beat : {0.5, 1.5, 2.5, 3.25})
                for (int k = 0; k < 3; ++k)
                    song.note(Instrument::Keys, b0 + beat, 0.3, c.tones[k], 0.12f, -0.3f + 0.3f * k);
        song.drum(Drum::Kick, b0, 0.62f);
        song.drum(Drum::Kick, b0 + 1.75, 0.45f);
        song.drum(Drum::Kick, b0 + 2.5, 0.55f);
        song.drum(Drum::Snare, b0 + 1, 0.4f);
        song.drum(Drum::Snare, b0 + 3, 0.4f);
        if (bar >= 4) {
            song.drum(Drum::Clap, b0 + 1, 0.2f, 0.2f);
            song.drum(Drum::Clap, b0 + 3, 0.2f, 0.2f);
        }
        for (int e = 0; e < 8; ++e) song.drum(Drum::Hat, b0 + 0.5 * e, e % 2 ? 0.11f : 0.07f, -0.3f);
        // The fourth and eighth bars mark the end of each half with an open hat on top of the
        // closed one.
        if (bar % 4 == 3) song.drum(Drum::OpenHat, b0 + 3.5, 0.1f, -0.3f);
    }
    return song.finish();
}

} // namespace engine::synth
