/*
 * Keeps a volume and a mute switch for the music and effects groups and carries changes to sounds
 * already playing. A setter stores the new value, then notify() rescales the one-shots recorded
 * here and calls the registered listeners, which adjust their own voices. One-shots are recorded
 * because no listener looks after them.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <vector>

namespace engine::audiomixer {
namespace {

struct Group {
    float volume = 1.f;
    bool mute = false;
};

struct State {
    std::array<Group, 2> groups;
    std::vector<Listener*> listeners;
    // Voices of playOneShot, so a later group change reaches them too.
    struct Loose {
        VoiceId id;
        AudioGroup group;
        // The caller's volume before group gain, so each change is computed afresh: 0.5 in a group
        // at 0.4 sounds at 0.2, and is back at 0.5 once the group returns to 1.
        float volume;
    };
    std::vector<Loose> loose;
};

// Read by the sound device's own thread as it mixes.
std::atomic<bool> g_limiter{true};

State& state() {
    static State s;
    return s;
}

Group& group(AudioGroup g) {
    return state().groups[g == AudioGroup::Music ? 0 : 1];
}

void pruneLoose() {
    AudioBackend& b = audioBackend();
    std::erase_if(state().loose, [&](const State::Loose& l) { return b.state(l.id) == VoiceState::Stopped; });
}

void notify() {
    State& s = state();
    pruneLoose();
    AudioBackend& b = audioBackend();
    for (const State::Loose& l : s.loose)
        b.setVolume(l.id, l.volume * gain(l.group));
    // This walks the live vector, so groupGainChanged() must not add or remove listeners.
    for (Listener* l : s.listeners)
        l->groupGainChanged();
}

} // namespace

AudioGroup groupForTag(const std::string& tag) {
    return tag == "MUSIC" ? AudioGroup::Music : AudioGroup::Effects;
}

void setVolume(AudioGroup g, float v) {
    if (std::isnan(v)) v = 1.f;
    group(g).volume = std::clamp(v, 0.f, 1.f);
    notify();
}

float volume(AudioGroup g) {
    return group(g).volume;
}

void setMute(AudioGroup g, bool m) {
    if (group(g).mute == m) return;
    group(g).mute = m;
    notify();
}

bool mute(AudioGroup g) {
    return group(g).mute;
}

float gain(AudioGroup g) {
    return group(g).mute ? 0.f : group(g).volume;
}

VoiceId playOneShot(const AudioClipPtr& clip, AudioGroup g, float v) {
    if (!clip) return 0;
    if (std::isnan(v)) v = 1.f;
    v = std::clamp(v, 0.f, 1.f);
    pruneLoose();
    VoiceId id = audioBackend().play(clip, v * gain(g), false);
    if (id != 0) state().loose.push_back({id, g, v});
    return id;
}

void setLimiter(bool on) {
    g_limiter.store(on, std::memory_order_relaxed);
}

bool limiter() {
    return g_limiter.load(std::memory_order_relaxed);
}

uint64_t clippedSamples() {
    return audioBackend().clippedSamples();
}

void reset() {
    g_limiter.store(true, std::memory_order_relaxed);
    for (Group& gr : state().groups)
        gr = Group{};
    notify();
}

// The pointer is not owned: a listener must be removed before it is destroyed, or notify() would
// call a dead object. Adding it twice has no effect.
void addListener(Listener* l) {
    auto& ls = state().listeners;
    if (std::find(ls.begin(), ls.end(), l) == ls.end()) ls.push_back(l);
}

void removeListener(Listener* l) {
    std::erase(state().listeners, l);
}

} // namespace engine::audiomixer
