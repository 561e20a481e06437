/*
 * Keeps clips in a map by name and fills it from a fixed table that pairs each built-in name with
 * its channel count and sample generator. The library behind instance() starts empty and lets
 * find() make a table entry on demand, either on the calling thread or by collecting a job that
 * prepareBuiltIns() started. Workers only build clips and hand them back through futures, so the
 * maps are touched by the calling thread alone and carry no lock.
 */
#include "engine/audio/ClipLibrary.h"

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <future>

namespace engine {
namespace {

struct SynthEntry {
    std::string_view name;
    int channels;
    std::vector<float> (*make)();
};

// Lookups scan this table from the top and compare names, and its order is the order
// synthesisedClipNames() reports. Worker lambdas keep references to its entries, which works
// because the table lives as long as the program.
constexpr std::array<SynthEntry, 17> kSynthesised{{
    {"punch", 1, &synth::punch},
    {"kick", 1, &synth::kick},
    {"hurt", 1, &synth::hurt},
    {"blow", 1, &synth::blow},
    {"death", 1, &synth::death},
    {"countdown", 1, &synth::countdownBeep},
    {"go", 1, &synth::goBeep},
    {"countdown_go", 1, &synth::countdownSequence},
    {"gunshot", 1, &synth::gunshot},
    {"saw", 1, &synth::sawWhirr},
    {"click", 1, &synth::click},
    {"coin", 1, &synth::coin},
    {"jingle_win", 1, &synth::winJingle},
    {"jingle_lose", 1, &synth::loseJingle},
    {"music_menu", 2, &synth::musicMenu},
    {"music_fight", 2, &synth::musicFight},
    {"music_fight2", 2, &synth::musicFight2},
}};

// Derived from the table at compile time, so a new entry there shows up here without a second
// edit.
constexpr std::array<std::string_view, kSynthesised.size()> kNames = [] {
    std::array<std::string_view, kSynthesised.size()> n{};
    for (size_t i = 0; i < kSynthesised.size(); ++i)
        n[i] = kSynthesised[i].name;
    return n;
}();

AudioClipPtr build(const SynthEntry& e) {
    return std::make_shared<const AudioClip>(std::string(e.name), e.channels, e.make());
}

} // namespace

std::span<const std::string_view> synthesisedClipNames() {
    return kNames;
}

AudioClipPtr synthesiseClip(std::string_view name) {
    for (const SynthEntry& e : kSynthesised)
        if (e.name == name) return build(e);
    return nullptr;
}

ClipLibrary& ClipLibrary::instance() {
    // The flag is set here and nowhere else: a library constructed directly finds just what was
    // added to it.
    static ClipLibrary lib = [] {
        ClipLibrary l;
        l.m_lazyBuiltIns = true;
        return l;
    }();
    return lib;
}

void ClipLibrary::addSynthesised() {
#ifdef __EMSCRIPTEN__
    // A web build has no threads: there the clips are made one after another.
    for (const SynthEntry& e : kSynthesised)
        add(build(e));
    return;
#endif
    // The music loops take most of the time; each clip is independent, so they are made side by side.
    std::vector<std::future<AudioClipPtr>> jobs;
    jobs.reserve(kSynthesised.size());
    for (const SynthEntry& e : kSynthesised)
        jobs.push_back(std::async(std::launch::async, [&e] { return build(e); }));
    // Results are added in table order, whichever worker ends first; get() blocks until that clip
    // is done.
    for (auto& j : jobs)
        add(j.get());
}

void ClipLibrary::prepareBuiltIns() {
#ifndef __EMSCRIPTEN__
    if (!m_lazyBuiltIns) return;
    for (const SynthEntry& e : kSynthesised) {
        // Skips clips already held or under way, so calling this again starts no second job for
        // them.
        if (m_clips.count(e.name) || m_making.count(e.name)) continue;
        m_making.emplace(std::string(e.name), std::async(std::launch::async, [&e] { return build(e); }));
    }
#endif
}

void ClipLibrary::add(AudioClipPtr clip) {
    if (!clip) return;
    // The name is copied out first, because the clip pointer is moved from in the next statement.
    std::string name = clip->name();
    m_clips.insert_or_assign(std::move(name), std::move(clip));
}

AudioClipPtr ClipLibrary::find(std::string_view name) const {
    auto it = m_clips.find(name);
    if (it != m_clips.end()) return it->second;
    if (!m_lazyBuiltIns) return nullptr;
    AudioClipPtr made;
    if (auto job = m_making.find(name); job != m_making.end()) {
        made = job->second.get(); // waits only if the worker has not finished it yet
        // A future gives its result once, so the spent job is removed; the clip is then kept in
        // m_clips for later lookups.
        m_making.erase(job);
    } else {
        made = synthesiseClip(name);
    }
    if (made) m_clips.emplace(std::string(name), made);
    return made;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(m_clips.size() + kSynthesised.size());
    for (const auto& [name, clip] : m_clips)
        out.push_back(name);
    if (m_lazyBuiltIns)
        for (const SynthEntry& e : kSynthesised)
            if (!m_clips.count(e.name)) out.emplace_back(e.name);
    std::sort(out.begin(), out.end());
    return out;
}

size_t ClipLibrary::size() const {
    if (!m_lazyBuiltIns) return m_clips.size();
    size_t n = m_clips.size();
    // Adds the built-ins not made yet. With 17 table entries and nothing held the answer is 17;
    // loading a file as "door" makes it 18, while loading one as "coin" leaves it at 17.
    for (const SynthEntry& e : kSynthesised)
        n += m_clips.count(e.name) == 0;
    return n;
}

AudioClipPtr ClipLibrary::loadFile(const std::filesystem::path& path, std::string name, std::string* error) {
    if (name.empty()) name = path.stem().string();
    std::string message;
    AudioClipPtr clip = loadClipFile(path, name, message);
    if (!clip) {
        log::error("{}", message);
        if (error) *error = message;
        return nullptr;
    }
    add(clip);
    return clip;
}

} // namespace engine
