// Sound effects in a cartoon-fight style: short, punchy, low-heavy thuds and bright beeps.
// Each sound has its own fixed noise seed, so the samples are the same on every run.
#include "engine/audio/ClipSynth.h"
#include "engine/audio/SynthKit.h"

namespace engine::synth {
namespace {

constexpr float kEffectPeak = 0.9f;
constexpr size_t kEdgeFade = 44; // 1 ms

std::vector<float> finish(std::vector<float> s) {
    normalise(s, kEffectPeak);
    fadeEnds(s, 1, kEdgeFade);
    return s;
}

float softClip(float x) { return std::tanh(x); }

/// A falling-pitch sine body with a noisy smack on top: the shared shape of punch and kick.
std::vector<float> thud(double seconds, double lowHz, double dropHz, double dropTau, double bodyTau,
                        double smackTau, float smackGain, double smackCutoff, uint32_t seed) {
    const Tables& tb = Tables::get();
    Noise noise(seed);
    LowPass smackLp;
    smackLp.setCutoff(smackCutoff);
    std::vector<float> out(secondsToFrames(seconds));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        phase += (lowHz + dropHz * std::exp(-t / dropTau)) / kRate;
        float body = tb.sine.at(phase) * decay(t, bodyTau) * attackRamp(t, 0.0015);
        float smack = smackLp(noise.next()) * decay(t, smackTau) * smackGain;
        out[i] = softClip(1.6f * (body + smack));
    }
    return out;
}

} // namespace

std::vector<float> punch() { return finish(thud(0.22, 60, 150, 0.025, 0.06, 0.012, 1.6f, 2600, 0x5eed0001)); }

std::vector<float> kick() {
    // Heavier and longer than the punch, with a second, softer slap of a shoe.
    std::vector<float> s = thud(0.32, 45, 120, 0.035, 0.1, 0.02, 1.2f, 1500, 0x5eed0002);
    Noise noise(0x5eed0012);
    LowPass lp;
    lp.setCutoff(900);
    size_t start = secondsToFrames(0.018);
    for (size_t i = start; i < s.size(); ++i) {
        double t = static_cast<double>(i - start) / kRate;
        s[i] += 0.35f * lp(noise.next()) * decay(t, 0.03);
    }
    return finish(std::move(s));
}

std::vector<float> hurt() {
    // An "oof": a buzzy voice sliding down in pitch while its brightness closes.
    const Tables& tb = Tables::get();
    Noise noise(0x5eed0003);
    LowPass lp, breath;
    breath.setCutoff(1800);
    std::vector<float> out(secondsToFrames(0.34));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double hz = 170 + 190 * std::exp(-t / 0.09);
        hz *= 1.0 + 0.025 * std::sin(kTwoPi * 9.0 * t);
        phase += hz / kRate;
        lp.setCutoff(500 + 2200 * std::exp(-t / 0.1));
        float env = attackRamp(t, 0.012) * decay(t, 0.11);
        float voice = lp(tb.buzz.at(phase)) * env;
        float air = breath(noise.next()) * 0.25f * decay(t, 0.04);
        out[i] = voice + air;
    }
    return finish(std::move(out));
}

std::vector<float> death() {
    // A sad "wah wah wah waaah": four falling notes, each opening and closing a filter,
    // the last one long with a widening wobble.
    const Tables& tb = Tables::get();
    struct Step {
        double start, length, note;
    };
    const Step steps[] = {{0.0, 0.26, 58}, {0.28, 0.26, 57}, {0.56, 0.26, 56}, {0.84, 0.7, 55}};
    std::vector<float> out(secondsToFrames(1.62));
    LowPass lp;
    double phase = 0;
    for (const Step& st : steps) {
        size_t from = secondsToFrames(st.start);
        size_t to = std::min(out.size(), secondsToFrames(st.start + st.length + 0.04));
        bool last = &st == &steps[3];
        for (size_t i = from; i < to; ++i) {
            double t = static_cast<double>(i - from) / kRate;
            double bend = last ? -0.6 * std::min(1.0, t / st.length) : -0.25 * t / st.length;
            double wobble = last ? 0.35 * std::min(1.0, t / 0.3) * std::sin(kTwoPi * 6.0 * t) : 0.0;
            phase += midiHz(st.note - 12 + bend + wobble) / kRate;
            double open = std::sin(3.14159265 * std::min(1.0, t / (last ? 0.35 : st.length)));
            lp.setCutoff(350 + 1500 * open);
            float env = attackRamp(t, 0.02) * (t < st.length ? 1.f : static_cast<float>(1.0 - (t - st.length) / 0.04));
            if (last) env *= decay(t, 0.5);
            out[i] += lp(tb.saw.at(phase)) * env;
        }
    }
    return finish(std::move(out));
}

namespace {
std::vector<float> beep(std::initializer_list<double> hz, double seconds, double tau) {
    const Tables& tb = Tables::get();
    std::vector<float> out(secondsToFrames(seconds));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        float v = 0;
        for (double f : hz) v += tb.keys.at(f * t);
        out[i] = v * attackRamp(t, 0.003) * decay(t, tau);
    }
    return finish(std::move(out));
}
} // namespace

std::vector<float> countdownBeep() { return beep({880.0}, 0.22, 0.07); }

std::vector<float> goBeep() { return beep({1318.51, 1760.0}, 0.5, 0.16); }

std::vector<float> countdownSequence() {
    // Built from the single beeps so the count sounds like the digits it goes with.
    const std::vector<float> tick = countdownBeep(), go = goBeep();
    std::vector<float> out(secondsToFrames(3.0) + go.size());
    for (int k = 0; k < 3; ++k)
        std::copy(tick.begin(), tick.end(), out.begin() + static_cast<std::ptrdiff_t>(secondsToFrames(k)));
    std::copy(go.begin(), go.end(), out.begin() + static_cast<std::ptrdiff_t>(secondsToFrames(3.0)));
    return finish(std::move(out));
}

std::vector<float> blow() {
    std::vector<float> thump = punch(), cry = hurt();
    const size_t delay = secondsToFrames(0.03);
    std::vector<float> out(std::max(thump.size(), delay + cry.size()), 0.f);
    for (size_t i = 0; i < thump.size(); ++i) out[i] += thump[i];
    for (size_t i = 0; i < cry.size(); ++i) out[delay + i] += 0.75f * cry[i];
    for (float& v : out) v = softClip(v);
    return finish(std::move(out));
}

std::vector<float> gunshot() {
    // A crack of bright noise that darkens quickly, over a low boom.
    const Tables& tb = Tables::get();
    Noise noise(0x5eed0007);
    LowPass lp;
    std::vector<float> out(secondsToFrames(0.42));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        lp.setCutoff(350 + 7000 * std::exp(-t / 0.03));
        float crack = lp(noise.next()) * decay(t, 0.06);
        phase += (42 + 70 * std::exp(-t / 0.03)) / kRate;
        float boom = tb.sine.at(phase) * decay(t, 0.09) * 0.9f;
        out[i] = softClip(1.4f * (crack * 1.3f + boom));
    }
    return finish(std::move(out));
}

std::vector<float> sawWhirr() {
    // One second of a spinning blade: a 120 Hz buzz with a high whine and grit, every part a
    // whole number of cycles per second so the loop has no seam. The filters run over two
    // periods and the second one is kept, so their state wraps too.
    const Tables& tb = Tables::get();
    const size_t period = secondsToFrames(1.0);
    std::vector<float> grit(period);
    Noise noise(0x5eed0008);
    for (float& g : grit) g = noise.next();
    HighPass hp;
    hp.setCutoff(2500);
    LowPass lp;
    lp.setCutoff(6000);
    std::vector<float> out(period);
    for (size_t i = 0; i < 2 * period; ++i) {
        size_t k = i % period;
        double t = static_cast<double>(k) / kRate;
        float wobble = 0.8f + 0.2f * static_cast<float>(std::sin(kTwoPi * 7.0 * t));
        float body = tb.buzz.at(120.0 * t) * 0.6f;
        float whine = tb.sine.at(1440.0 * t + 0.1 * std::sin(kTwoPi * 3.0 * t)) * 0.18f;
        float g = lp(hp(grit[k])) * 0.35f;
        float v = (body + whine + g) * wobble;
        if (i >= period) out[k] = v;
    }
    normalise(out, 0.8f);
    return out;
}

std::vector<float> click() {
    const Tables& tb = Tables::get();
    Noise noise(0x5eed0009);
    HighPass hp;
    hp.setCutoff(3000);
    std::vector<float> out(secondsToFrames(0.035));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        out[i] = tb.sine.at(1900.0 * t) * decay(t, 0.006) + 0.4f * hp(noise.next()) * decay(t, 0.002);
    }
    return finish(std::move(out));
}

std::vector<float> coin() {
    // Two quick rising notes, B5 then E6, half square for a toy-like shine.
    const Tables& tb = Tables::get();
    std::vector<float> out(secondsToFrames(0.5));
    const double second = 0.075;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        bool high = t >= second;
        phase += (high ? 1318.51 : 987.77) / kRate;
        double lt = high ? t - second : t;
        float wave = 0.55f * tb.square.at(phase) + 0.45f * tb.sine.at(phase);
        float env = high ? 0.8f + 0.2f * attackRamp(lt, 0.002) : 0.8f * attackRamp(lt, 0.002);
        if (high) env *= decay(lt, 0.14);
        out[i] = wave * env;
    }
    return finish(std::move(out));
}

namespace {

struct JingleNote {
    double start, length, note; ///< seconds, seconds, MIDI note
};

/// Notes on a toy-keys voice: each with a quick attack, a soft decay and a short release, and a
/// little square on top (`shine`) for brightness. A vibrato opens on notes longer than half a
/// second.
std::vector<float> jingle(std::initializer_list<JingleNote> notes, double seconds, float shine, double tau) {
    const Tables& tb = Tables::get();
    std::vector<float> out(secondsToFrames(seconds));
    for (const JingleNote& n : notes) {
        const size_t from = secondsToFrames(n.start);
        const size_t to = std::min(out.size(), secondsToFrames(n.start + n.length + 0.06));
        double phase = 0;
        for (size_t i = from; i < to; ++i) {
            const double t = static_cast<double>(i - from) / kRate;
            const double vib = n.length > 0.5 ? 0.12 * std::min(1.0, t / 0.4) * std::sin(kTwoPi * 5.5 * t) : 0.0;
            phase += midiHz(n.note + vib) / kRate;
            float env = attackRamp(t, 0.006) * decay(t, tau);
            if (t > n.length) env *= static_cast<float>(std::max(0.0, 1.0 - (t - n.length) / 0.06));
            out[i] += ((1.f - shine) * tb.keys.at(phase) + shine * tb.square.at(phase)) * env;
        }
    }
    return finish(std::move(out));
}

} // namespace

std::vector<float> winJingle() {
    // C5 E5 G5 quick, then C6 held over a G5/E5 chord.
    return jingle({{0.0, 0.11, 72},
                   {0.12, 0.11, 76},
                   {0.24, 0.11, 79},
                   {0.36, 0.75, 84},
                   {0.36, 0.75, 79},
                   {0.36, 0.75, 76}},
                  1.25, 0.3f, 0.45);
}

std::vector<float> loseJingle() {
    // G4 E-flat4 C4, then a low B3 that sags and fades.
    return jingle({{0.0, 0.22, 67}, {0.25, 0.22, 63}, {0.5, 0.22, 60}, {0.78, 0.7, 59}}, 1.6, 0.1f, 0.35);
}

} // namespace engine::synth
