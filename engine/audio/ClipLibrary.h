#pragma once
// The clips the game plays, found by name.
//
// The shared library (instance()) holds the built-in set: hit thuds, hurt and death cries,
// countdown beeps, shots, the saw whirr, menu sounds and three background loops. Each one is
// synthesised the first time it is looked up, so a run makes only the sounds it uses.
// Synthesis is deterministic: every run makes the same samples.
// Clips loaded from files are added beside them.
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <future>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ClipLibrary {
public:
    /// An empty library.
    ClipLibrary() = default;

    /// The library the game and the clip fields of components use; holds the synthesised set
    /// (each made on first lookup). Main thread only.
    static ClipLibrary& instance();

    /// Synthesises the built-in set and adds it (replacing clips of the same names).
    void addSynthesised();
    /// Adds `clip` under its name, replacing one of the same name. Null is ignored.
    void add(AudioClipPtr clip);
    /// The clip called `name`, or nullptr. A built-in clip not made yet is synthesised now (or,
    /// when prepareBuiltIns is making it, taken from there once it is done).
    AudioClipPtr find(std::string_view name) const;
    /// Starts making every built-in clip not made yet on worker threads, so that the scene that
    /// first plays one (a level and its music) finds it ready instead of making it inside its
    /// first frame. The samples are the same either way. Does nothing in a build without threads
    /// or in a library without the built-in set.
    void prepareBuiltIns();
    /// Every clip name, sorted.
    std::vector<std::string> names() const;
    /// Clips the library holds or makes on lookup.
    size_t size() const;

    /// Loads a sound file and adds it under `name` (the file's stem when empty).
    /// WAV is read directly; OGG and the other formats SDL_mixer knows are decoded through it.
    /// On failure nothing is added, nullptr is returned and `error` (if given) names the file
    /// and the problem.
    AudioClipPtr loadFile(const std::filesystem::path& path, std::string name = {},
                          std::string* error = nullptr);

private:
    mutable std::map<std::string, AudioClipPtr, std::less<>> m_clips;
    /// Built-in clips being made by prepareBuiltIns, by name.
    mutable std::map<std::string, std::future<AudioClipPtr>, std::less<>> m_making;
    bool m_lazyBuiltIns = false; ///< built-in clips are made on first lookup
};

/// Names of the synthesised clips, in a fixed order.
std::span<const std::string_view> synthesisedClipNames();

/// Synthesises one built-in clip; nullptr for a name not in synthesisedClipNames().
AudioClipPtr synthesiseClip(std::string_view name);

/// Decodes a sound file into a clip named `name` at its own rate (mono, or stereo for
/// anything with two or more channels). On failure returns nullptr and sets `error`.
AudioClipPtr loadClipFile(const std::filesystem::path& path, const std::string& name, std::string& error);

} // namespace engine
